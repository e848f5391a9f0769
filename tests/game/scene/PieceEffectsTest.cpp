/*
 * Plays the whole game headless and checks the piece's visual effects: the streak behind a hop,
 * the flame of a burst and the camera shake at a death or a hit. Each test starts a run on its own
 * fixture, steps it by frames, then reads live particles, the recorded draw list or the camera's
 * draw offset. The shake tests also follow the rig's places, since a shake may move only the
 * picture. The last one plays each moment twice, with and without shake, and compares the two runs
 * exactly.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "game/camera/CameraShake.h"
#include "game/scene/CameraBuilder.h"
#include "game/scene/PieceBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/HeapCounter.h"
#include "tests/support/RenderTestSupport.h"

namespace plk::test {
namespace {

// The whole game headless, drawing into a recorder so the particles' drawing runs too.
class PieceEffects : public GameSceneFixture {
 public:
  // Drawing() can be called here, before the base class exists, only because it is static.
  PieceEffects() : GameSceneFixture(1, NoVideos(), Drawing()) {}
  static GameBackends Drawing() {
    GameBackends b;
    b.render = std::make_unique<RecordingBackend>();
    return b;
  }

  // Needs a living piece: nothing here checks for null.
  ParticleSystem& Trail() const {
    return *Piece()->Node().Child(0)->GetComponent<ParticleSystem>();
  }
  // Null when there is no piece or it has no burst effect, so callers can test it after a death.
  ParticleSystem* Flame() const {
    SceneNode* flame = Piece() ? Piece()->burstModeEffect.Get() : nullptr;
    return flame ? flame->GetComponent<ParticleSystem>() : nullptr;
  }
  // Every layer's: the core on the flame's node and the body under it.
  int FlameParticles() const {
    const ParticleSystem* core = Flame();
    const ParticleSystem* body =
        core ? core->Node().Child(0)->GetComponent<ParticleSystem>() : nullptr;
    // A missing layer gives -1, not 0, so a check for zero particles fails when the flame isn't
    // there at all.
    return core && body ? core->ParticleCount() + body->ParticleCount() : -1;
  }
  std::vector<Particle> Live(const ParticleSystem& ps) const {
    // The buffer must have room for the maximum before the call; it is then cut to the count that
    // was written.
    std::vector<Particle> live(static_cast<size_t>(ps.maxParticles));
    live.resize(static_cast<size_t>(ps.GetParticles(live)));
    return live;
  }
};

TEST(PieceEffects, AHopLeavesOneCloseTaperingStreakInThePiecesHueWithoutAllocating) {
  PieceEffects g;
  ASSERT_TRUE(g.StartAndLand());
  // Two hops bring the frame's buffers to their size.
  for (int hop = 0; hop < 2; ++hop) {
    g.Tap();
    // Waiting for the piece to leave the wall comes first; otherwise the wait for clinging would
    // be met at once by the wall it started from.
    ASSERT_TRUE(g.RunUntil([&g] { return !g.Clinging(); }, 0.5f));
    ASSERT_TRUE(g.RunUntil([&g] { return g.Clinging(); }, 3.0f));
  }

  const ParticleSystem& trail = g.Trail();
  const uint64_t before = HeapAllocations();
  g.Tap();
  // Flying most of a point's life, so the oldest points have nearly faded.
  g.Frames(static_cast<int>(0.85f * trail.startLifetime.max / PieceEffects::kDt));
  // Read before Live(), whose vector takes from the heap and would be counted too.
  const uint64_t allocations = HeapAllocations() - before;
  const std::vector<Particle> live = g.Live(trail);
  ASSERT_GE(live.size(), 10u);
  EXPECT_EQ(allocations, 0u) << "the streak's points and strip are sized at load";
  // Oldest first: each point lies close behind the next, and is narrower and fainter.
  for (size_t i = 1; i < live.size(); ++i) {
    EXPECT_LT(glm::length(live[i].position - live[i - 1].position), 0.07f) << i;
    EXPECT_LT(trail.CurrentSize(live[i - 1]), trail.CurrentSize(live[i])) << i;
    EXPECT_LT(trail.CurrentColor(live[i - 1]).a, trail.CurrentColor(live[i]).a) << i;
  }
  EXPECT_LT(trail.CurrentSize(live.front()), 0.5f * trail.CurrentSize(live.back()));
  // The piece's own hue, no brighter than the piece's face.
  const glm::vec4 piece = g.Piece()->Node().GetComponent<MeshRenderer>()->GetColor();
  const glm::vec4 c = trail.CurrentColor(live.back());
  for (int k = 0; k < 3; ++k) EXPECT_LE(c[k], piece[k]) << k;
  // Ratios between channels stay the same when all are dimmed alike, so they compare hue apart
  // from brightness.
  EXPECT_NEAR(c.r / c.g, piece.r / piece.g, 1e-3f);
  EXPECT_NEAR(c.g / c.b, piece.g / piece.b, 1e-3f);
  // Drawn as one strip through the points: two triangles between each pair.
  const DrawList& drawn = static_cast<RecordingBackend&>(g.systems.render->Backend()).last;
  size_t strips = 0;
  // Ten points have nine gaps and so need 54 vertices. Overlay batches are left out, as one might
  // match the count by chance.
  for (const QuadBatch& q : drawn.quadBatches)
    strips += !q.overlay && q.vertexCount == (live.size() - 1) * 6;
  EXPECT_EQ(strips, 1u);
}

TEST(PieceEffects, TheFlameBurnsOnlyWhileABurstDrivesThePiece) {
  PieceEffects g;
  ASSERT_TRUE(g.StartAndLand());
  for (int f = 0; f < 60; ++f) {
    // The tap at frame 10 puts both clinging and flying into the plain run.
    if (f == 10) g.Tap();
    g.Frames(1);
    ASSERT_TRUE(g.Flame());
    ASSERT_EQ(g.FlameParticles(), 0) << "frame " << f << " of a plain run";
  }

  PieceEffects burst;
  burst.store->SetInt("BurstMode", 1);
  // On a fresh store the launch delay would refuse the press on play below.
  burst.MakeReturningPlayer();
  burst.Load();
  burst.Frames(1);
  ASSERT_EQ(burst.Press("PlayButton"), InputRouter::ControlPress::Pressed);
  burst.Frames(60);
  ASSERT_TRUE(burst.Gm().BurstModeEnabled());
  ParticleSystem* flame = burst.Flame();
  ASSERT_TRUE(flame);
  EXPECT_GT(flame->ParticleCount(), 10);
  // The total includes the core, so this asks for more than ten particles in the body alone.
  EXPECT_GT(burst.FlameParticles(), flame->ParticleCount() + 10);
  EXPECT_EQ(flame->blend, BlendMode::Additive);
  // Left behind the piece as it drives on.
  const float pieceX = burst.Piece()->Node().Position().x;
  for (const Particle& p : burst.Live(*flame)) EXPECT_LT(p.position.x, pieceX + 0.3f);
  ASSERT_TRUE(burst.RunUntil([&] { return !burst.Gm().BurstModeEnabled(); }, 9.0f));
  // Half a second for the particles already in the air to die out.
  burst.Frames(30);
  EXPECT_EQ(burst.FlameParticles(), 0);
}

TEST(PieceEffects, ADeathShakesOnlyThePictureForAFewFrames) {
  PieceEffects g;
  ASSERT_TRUE(g.StartAndLand());
  Camera& camera = *g.refs.camera.camera;
  CameraShake* shake = CameraShake::OfMainCamera(g.scene);
  ASSERT_TRUE(shake);
  const glm::vec3 before = camera.Node().Position();
  g.Piece()->Kill();
  int shaken = 0;
  for (int f = 0; f < 30; ++f) {
    g.Frames(1);
    shaken += camera.drawOffset != glm::vec2(0.0f);
    // The factor leaves room for a diagonal offset: both axes at full amplitude give a length of
    // about 1.41 times it.
    EXPECT_LE(glm::length(camera.drawOffset), 1.5f * shake->deathAmplitude);
  }
  EXPECT_GE(shaken, 4);
  EXPECT_LE(shaken, 20);
  EXPECT_EQ(camera.drawOffset, glm::vec2(0.0f));
  // The camera itself only scrolled on with the rig: nothing moved it up or down.
  EXPECT_EQ(camera.Node().Position().y, before.y);
}

// Runs a frame, then notes where the rig and everything it carries stand.
void FrameAndNoteRig(PieceEffects& g, std::vector<glm::vec3>& places) {
  g.Frames(1);
  const CameraRefs& c = g.refs.camera;
  // The order and the number of nodes matter: the comparison below turns an index back into a
  // frame and a node by dividing by five.
  for (const SceneNode* n :
       {c.rig.Get(), c.mainCamera.Get(), c.nearMarker.Get(), c.farMarker.Get(), c.rearMarker.Get()})
    places.push_back(n->Position());
}

TEST(PieceEffects, AShakeAtADeathOrABurstsHitLeavesTheRigWhereAStillPictureLeavesIt) {
  enum class Moment { Death, BurstHits };
  for (const Moment moment : {Moment::Death, Moment::BurstHits}) {
    SCOPED_TRACE(moment == Moment::Death ? "death" : "a burst's hits");
    std::vector<glm::vec3> places[2];
    int shakenFrames[2] = {0, 0};
    // Pass 0 shakes and pass 1 is the still reference; each has a fresh game, so they differ in
    // the amplitudes alone.
    for (int still = 0; still < 2; ++still) {
      PieceEffects g;
      if (moment == Moment::Death) {
        ASSERT_TRUE(g.StartAndLand());
      } else {
        g.store->SetInt("BurstMode", 1);
        g.MakeReturningPlayer();
        g.Load();
        g.Frames(1);
        ASSERT_EQ(g.Press("PlayButton"), InputRouter::ControlPress::Pressed);
      }
      CameraShake* shake = CameraShake::OfMainCamera(g.scene);
      ASSERT_TRUE(shake);
      // Must come before the kill, or the reference run's death would start a shake at full
      // strength.
      if (still) shake->deathAmplitude = shake->hitAmplitude = 0.0f;
      if (moment == Moment::Death) g.Piece()->Kill();
      const Camera& camera = *g.refs.camera.camera;
      for (int f = 0; f < 120; ++f) {
        FrameAndNoteRig(g, places[still]);
        shakenFrames[still] += camera.drawOffset != glm::vec2(0.0f);
      }
    }
    // Proves the shake really ran in the first pass; without it, equal places would show nothing.
    EXPECT_GT(shakenFrames[0], 3);
    EXPECT_EQ(shakenFrames[1], 0);
    ASSERT_EQ(places[0].size(), places[1].size());
    // Each pass notes 120 x 5 = 600 places; index 12, for example, is frame 2, node 2, the near
    // marker.
    for (size_t i = 0; i < places[0].size(); ++i)
      ASSERT_EQ(places[0][i], places[1][i]) << "frame " << i / 5 << ", node " << i % 5;
  }
}

}  // namespace
}  // namespace plk::test
