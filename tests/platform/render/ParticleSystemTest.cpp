/*
 * Steps particle systems through a presented scene with hand-picked frame times and checks what is
 * alive after each step. Each system is built stopped, set up and then played, so the counts
 * depend on the frames the test runs. One test takes the live particles out, edits them, writes
 * them back and follows the edit into the recorded draw list. The curve test needs no frames: it
 * asks the system about a particle made by hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "tests/support/RenderTestSupport.h"

namespace plk {
namespace {

class Particles : public testing::Test {
 protected:
  test::PresentedScene s{{1080, 2340}, true};

  // Setup runs between Stop and Play, so playing begins with the test's settings rather than the
  // defaults. It is a plain function pointer, so the lambdas passed in cannot capture.
  ParticleSystem* Make(void (*setup)(ParticleSystem&)) {
    SceneNode* n = s.scene.CreateNode("Effect");
    auto* ps = n->AddComponent<ParticleSystem>();
    ps->Stop(true);
    setup(*ps);
    ps->Play();
    return ps;
  }
};

TEST_F(Particles, BurstsRateLifetimeAndCap) {
  // dt = 1/8 and lifetimes in eighths keep every sum exact.
  ParticleSystem* burst = Make([](ParticleSystem& p) {
    p.looping = false;
    p.duration = 1.0f;
    p.rateOverTime = 0.0f;
    p.bursts = {{0.0f, 6}, {0.5f, 3}};
    p.startLifetime = {0.5f, 0.5f};
  });
  s.Frame(0.125f);
  EXPECT_EQ(burst->ParticleCount(), 6);
  for (int i = 0; i < 3; ++i) s.Frame(0.125f);
  EXPECT_EQ(burst->ParticleCount(), 6);
  s.Frame(0.125f);  // t = 0.625: the first six die, the second burst is born
  EXPECT_EQ(burst->ParticleCount(), 3);
  for (int i = 0; i < 3; ++i) s.Frame(0.125f);
  // Eight frames make t = 1.0, the whole duration, but the second burst's three are still alive,
  // so the system still plays. The ninth frame ages them out.
  EXPECT_TRUE(burst->IsPlaying());
  s.Frame(0.125f);
  EXPECT_EQ(burst->ParticleCount(), 0);
  EXPECT_FALSE(burst->IsPlaying());  // a finished one-shot stops by itself

  ParticleSystem* stream = Make([](ParticleSystem& p) {
    // Sixteen a second for eight frames of 1/8 s gives 16. With ten-second lifetimes none die
    // here, so the count shows emission alone; another second would make 32 without the cap of 20.
    p.rateOverTime = 16.0f;
    p.startLifetime = {10.0f, 10.0f};
  });
  for (int i = 0; i < 8; ++i) s.Frame(0.125f);
  EXPECT_EQ(stream->ParticleCount(), 16);
  stream->maxParticles = 20;
  for (int i = 0; i < 8; ++i) s.Frame(0.125f);
  EXPECT_EQ(stream->ParticleCount(), 20);
  stream->Stop();
  EXPECT_FALSE(stream->IsPlaying());
  s.Frame(0.125f);
  EXPECT_EQ(stream->ParticleCount(), 20);  // stopping ends emission, not the live particles
}

TEST_F(Particles, LiveParticlesReadBackWrittenAndDrawnWithTheirRotation) {
  ParticleSystem* trail = Make([](ParticleSystem& p) {
    p.simulationSpace = SimulationSpace::World;
    p.rateOverTime = 0.0f;
    p.startSpeed = {0.0f, 0.0f};
    p.startLifetime = {4.0f, 4.0f};
  });
  trail->Emit(3);
  s.Frame(0.125f);
  // Emitted after the frame, these two have not aged, while the first three have lost 0.125 s of
  // their 4 s.
  trail->Emit(2);

  std::vector<Particle> buffer(trail->maxParticles);
  const int n = trail->GetParticles(buffer);
  ASSERT_EQ(n, 5);
  EXPECT_LT(buffer[0].remainingLifetime, buffer[n - 1].remainingLifetime);  // newest is last
  buffer[n - 1].rotation3D = {0.0f, 0.0f, -30.0f};
  buffer[0].position = {1.0f, 2.0f, 0.0f};
  // Only the n entries that were filled go back, because the live set becomes what is passed.
  trail->SetParticles(std::span(buffer).first(n));
  s.Frame(0.125f);

  std::vector<Particle> again(8);
  ASSERT_EQ(trail->GetParticles(again), 5);
  EXPECT_EQ(again[4].rotation3D, glm::vec3(0.0f, 0.0f, -30.0f));
  EXPECT_EQ(again[0].position, glm::vec3(1.0f, 2.0f, 0.0f));

  // The drawn copy of the last particle is turned by that rotation.
  const DrawList& list = s.recorder->last;
  ASSERT_EQ(list.meshBatches.size(), 1u);
  const MeshBatch& batch = list.meshBatches[0];
  ASSERT_EQ(batch.instanceCount, 5u);
  const glm::mat4& model = list.instances[batch.firstInstance + 4].model;
  // The first column is where the model sends the x axis. Normalizing takes the particle's size
  // out, leaving about (0.866, -0.5) for -30 degrees.
  const glm::vec3 x = glm::normalize(glm::vec3(model[0]));
  EXPECT_NEAR(x.x, std::cos(glm::radians(-30.0f)), 1e-4f);
  EXPECT_NEAR(x.y, std::sin(glm::radians(-30.0f)), 1e-4f);

  // Writing fewer replaces the set.
  trail->SetParticles(std::span(again).first(2));
  EXPECT_EQ(trail->ParticleCount(), 2);
}

TEST_F(Particles, ColourAndSizeFollowTheLifetimeCurves) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.rateOverTime = 0.0f;
    p.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    p.colorAtDeath = {1.0f, 1.0f, 1.0f, 0.0f};
    p.sizeAtBirth = 1.0f;
    p.sizeAtDeath = 0.0f;
    p.startSize = {2.0f, 2.0f};
  });
  Particle p;
  p.startColor = ps->startColor;
  p.startSize = 2.0f;
  p.startLifetime = 1.0f;
  // A quarter of the life is left, so the curves are three quarters of the way to death: alpha
  // goes from 1 to 0.25, and size is 2 * 0.25 = 0.5. Green stays 0.5 because the death colour
  // scales the start colour instead of replacing it.
  p.remainingLifetime = 0.25f;
  EXPECT_NEAR(ps->CurrentColor(p).a, 0.25f, 1e-6f);
  EXPECT_NEAR(ps->CurrentColor(p).g, 0.5f, 1e-6f);
  EXPECT_NEAR(ps->CurrentSize(p), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace plk
