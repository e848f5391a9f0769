/*
 * Checks the parts of the engine that depend on time or chance: smoothing toward a target, seeded
 * random ranges, routines that wait, and the frame clock with its fixed physics steps. The
 * smoothing, random and plain clock tests call their subjects directly. The routine and physics
 * tests go through Scene::RunFrame with chosen frame times, so that the frame on which something
 * happens can be worked out by hand. Routines leave marks that show when they resumed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/DampToward.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"

namespace plk {
namespace {

TEST(DampToward, MatchesHandComputedSteps) {
  // smoothTime 0.3, dt 0.1: omega = 6.6667, x = 0.6667, k = 1/(1 + x + 0.48x^2 + 0.235x^3) =
  // 0.51292.
  float v = 0.0f;
  const float r1 = DampToward(0.0f, 10.0f, v, 0.3f, 0.1f);
  // change = -10, temp = -6.6667, v = (0 + 44.444) * k = 22.796, result = 10 + (-16.6667) * k
  // = 1.4514
  EXPECT_NEAR(r1, 1.4514f, 1e-3f);
  EXPECT_NEAR(v, 22.796f, 1e-2f);
  // The velocity is passed by reference and carries over from one step to the next. By the same
  // arithmetic this second step lands at about 3.86.
  const float r2 = DampToward(r1, 10.0f, v, 0.3f, 0.1f);
  EXPECT_GT(r2, r1);
  EXPECT_LT(r2, 10.0f);
}

TEST(DampToward, MaxSpeedClampsTheChange) {
  // maxSpeed 1 over smoothTime 0.5: the target is taken as at most 0.5 away.
  float v = 0.0f;
  const float limited = DampToward(0.0f, 100.0f, v, 0.5f, 0.02f, 1.0f);
  float v2 = 0.0f;
  const float near = DampToward(0.0f, 0.5f, v2, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(limited, near);
}

TEST(DampToward, LandsOnTheTargetInsteadOfOvershooting) {
  // A large velocity toward the target would carry the value past it: it stops on it.
  float v = 100.0f;
  // Worked through: change = -0.1, temp = 9.9333, so the unchecked result would be 10 + 9.8333 *
  // 0.51292, about 15.04. The velocity is zeroed too, or the next step would leave the target
  // again.
  EXPECT_FLOAT_EQ(DampToward(9.9f, 10.0f, v, 0.3f, 0.1f), 10.0f);
  EXPECT_FLOAT_EQ(v, 0.0f);
  glm::vec3 vv(100.0f, 0, 0);
  glm::vec3 r = DampToward(glm::vec3(9.9f, 0, 0), glm::vec3(10, 0, 0), vv, 0.3f, 0.1f);
  EXPECT_EQ(r, glm::vec3(10, 0, 0));
  EXPECT_EQ(vv, glm::vec3(0.0f));
}

TEST(DampToward, VectorFormMatchesTheFloatFormPerAxisWhenUnlimited) {
  glm::vec3 vv(0.0f);
  float vx = 0.0f;
  const glm::vec3 r = DampToward(glm::vec3(0, 0, 0), glm::vec3(4, 0, 0), vv, 0.2f, 0.016f);
  EXPECT_NEAR(r.x, DampToward(0.0f, 4.0f, vx, 0.2f, 0.016f), 1e-6f);
  EXPECT_NEAR(vv.x, vx, 1e-5f);
}

TEST(RandomSource, RangesAndSeeding) {
  // Two sources with one seed must give the same numbers, provided they are asked the same things
  // in the same order.
  Random a(7), b(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    // The upper bound is left out for integers, so 0, 1 and 2 can come up. The float form below
    // may return either bound.
    const int r = a.Range(0, 3);
    EXPECT_EQ(r, b.Range(0, 3));
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 3);
    sawLow |= r == 0;
    sawHigh |= r == 2;
    const float f = a.Range(-1.0f, 1.0f);
    // The result is dropped; the call keeps b in step with a for the next integer draw.
    b.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives back its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

// The routines are coroutines that use this object's fields after each wait, so the component has
// to be alive whenever one resumes.
struct Routines : Component {
  std::vector<int> marks;
  SteppedRoutine Waits() {
    marks.push_back(0);
    co_await WaitSeconds{0.1f};
    // Records the number of the frame on which the wait ended.
    marks.push_back(static_cast<int>(Clock().FrameCount()));
    co_await NextFrame{};
    marks.push_back(static_cast<int>(Clock().FrameCount()));
  }
  bool flag = false;
  SteppedRoutine Until() {
    co_await WaitUntil{[this] { return flag; }};
    marks.push_back(-1);
  }
  // Stays at -1 until the end-of-frame routine has resumed.
  int drawn = 0, seenAtEnd = -1;
  SteppedRoutine EndOfFrame() {
    co_await WaitEndOfFrame{};
    seenAtEnd = drawn;
  }
};

// Counts Draw calls, to see that end-of-frame routines run after drawing.
struct DrawCounter : SceneSystem {
  Routines* r;
  explicit DrawCounter(Routines* x) : r(x) {}
  void Draw() override { ++r->drawn; }
};

TEST(SteppedRoutines, ScaledWaitsHoldAtTimeScaleZero) {
  Scene scene;
  Routines* r = scene.CreateNode("r")->AddComponent<Routines>();
  r->StartRoutine(r->Waits());
  EXPECT_EQ(r->marks, std::vector<int>{0}) << "runs to its first wait at once";
  scene.Clock().SetTimeScale(0.0f);
  // 0.6 s of real frame time, six times the wait, but no scaled time. The frame counter still
  // advances, which is why the wait ends on frame 35.
  for (int i = 0; i < 30; ++i) scene.RunFrame(0.02f);
  EXPECT_EQ(r->marks.size(), 1u);
  scene.Clock().SetTimeScale(1.0f);
  for (int i = 0; i < 5; ++i) scene.RunFrame(0.02f);  // frames 31..35: 0.1 s reached on frame 35
  ASSERT_EQ(r->marks.size(), 2u);
  EXPECT_EQ(r->marks[1], 35);
  scene.RunFrame(0.02f);
  ASSERT_EQ(r->marks.size(), 3u);
  EXPECT_EQ(r->marks[2], 36);
}

TEST(SteppedRoutines, UntilEndOfFrameAndStopping) {
  Scene scene;
  Routines* r = scene.CreateNode("r")->AddComponent<Routines>();
  scene.AddSystem(std::make_unique<DrawCounter>(r));
  r->StartRoutine(r->Until());
  scene.RunFrame(0.02f);
  EXPECT_TRUE(r->marks.empty());
  r->flag = true;
  scene.RunFrame(0.02f);
  EXPECT_EQ(r->marks, std::vector<int>{-1});

  r->StartRoutine(r->EndOfFrame());
  scene.RunFrame(0.02f);
  // Three frames have been run and each drew once. Resuming before the draw would have seen 2.
  EXPECT_EQ(r->seenAtEnd, 3) << "resumed after this frame's draw";

  RoutineHandle h = r->StartRoutine(r->Waits());
  r->StopRoutine(h);
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.02f);
  // The two marks are the -1 from Until and the 0 that Waits pushed as it started, before it was
  // stopped.
  EXPECT_EQ(r->marks.size(), 2u) << "a stopped routine never resumes";

  r->StartRoutine(r->Waits());
  // Switching the node back on does not revive the routine: its starting 0 makes three marks, and
  // 0.2 s of frames add none.
  r->Node().SetActive(false);
  r->Node().SetActive(true);
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.02f);
  EXPECT_EQ(r->marks.size(), 3u) << "deactivating the node stops its routines";
}

TEST(Clock, StallsAreCappedAndScaled) {
  FrameClock c;
  c.BeginFrame(2.0f);
  // The cap applies to DeltaTime; the unscaled time still reports the full 2 seconds.
  EXPECT_FLOAT_EQ(c.DeltaTime(), FrameClock::kMaxFrameTime);
  EXPECT_FLOAT_EQ(c.UnscaledDeltaTime(), 2.0f);
  c.SetTimeScale(0.5f);
  c.BeginFrame(0.1f);
  EXPECT_FLOAT_EQ(c.DeltaTime(), 0.05f);
  EXPECT_EQ(c.FrameCount(), 2u);
}

TEST(Clock, PhysicsRunsInFixedStepsOfScaledTime) {
  struct Stepper : Component {
    int steps = 0;
    void PhysicsStep() override { ++steps; }
  };
  Scene scene;
  Stepper* s = scene.CreateNode("s")->AddComponent<Stepper>();
  scene.RunFrame(0.0f);  // Started
  scene.RunFrame(0.1f);
  // Five steps in 0.1 s make a step 0.02 s long. The capped 0.333 s then holds 16 whole steps.
  EXPECT_EQ(s->steps, 5);
  scene.RunFrame(5.0f);  // a stall: at most 0.333 s
  EXPECT_EQ(s->steps, 5 + 16);
  scene.Clock().SetTimeScale(0.0f);
  scene.RunFrame(0.1f);
  EXPECT_EQ(s->steps, 21);
}

}  // namespace
}  // namespace plk
