#include <gtest/gtest.h>

#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "game/player/PerfectionTester.h"
#include "platform/physics/Body.h"
#include "tests/game/GameSceneFixture.h"

namespace plk::test {
namespace {

// The whole game at level 5 with the first piece landed on its wall; `Drop` then lets the piece
// fall onto another wall from just above its perfect zone, as a hop coming down would.
class PerfectHits : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g.StartAndLand());
    diamonds = g.Gm().GetDiamonds();
  }

  // The wall `ahead` walls in front of the one the piece rides.
  Wall& WallAhead(int ahead) const {
    const Wall* riding = g.Piece()->currentWall.Get();
    const auto& pool = WallSpawner::Instance(g.scene)->wallPool;
    for (size_t i = 0; i < pool.size(); ++i)
      if (pool[i].Get() == riding) return *pool[i + static_cast<size_t>(ahead)];
    ADD_FAILURE() << "the piece rides no wall of the pool";
    return *pool[0];
  }

  // Lets the piece go `across` units right of the wall's centre, its bottom `above` over the
  // perfect zone's 0.3 high trigger, falling at `speed`, and runs `seconds`.
  void Drop(Wall& wall, float across, float speed = 2.0f, float above = 0.1f,
            float seconds = 0.5f) {
    Player& piece = *g.Piece();
    piece.Node().Parent()->SetParent(nullptr, true);
    const glm::vec3 zone = wall.perfectionTester->Position();
    piece.Node().SetPosition({zone.x + across, zone.y + 0.3f + above + 0.3f, 0.0f});
    Body& body = *piece.Node().GetComponent<Body>();
    body.WakeUp();
    body.SetVelocity({0.0f, -speed, 0.0f});
    g.Seconds(seconds);
  }

  int Paid() const { return g.Gm().GetDiamonds() - diamonds; }
  int PerfectSounds() const { return g.systems.audio->PlayCount("perfectHit"); }

  GameSceneFixture g;
  int diamonds = 0;
};

// A square landing through the zone, by a piece that has struck a wall before, on a wall it has
// not struck in this pass: one diamond, one perfect sound, and the ordinary hit of the landing;
// the two read-outs pop up for 0.2 s and go back to rest. The first piece's own first landing,
// square as it is, paid nothing.
TEST_F(PerfectHits, ASquareLandingPaysOneDiamondAndPopsTheReadouts) {
  EXPECT_EQ(PerfectSounds(), 0) << "the first landing of a piece is never perfect";
  const int hits = g.Gm().HitsIn1Run();
  const PerfectHitRefs& r = g.refs.perfectHits;
  Wall& next = WallAhead(1);
  Drop(next, 0.0f, 2.0f, 0.1f, 0.0f);
  bool shown = false;
  for (int f = 0; f < 30 && !shown; ++f) {
    g.Frames(1);
    shown = r.perfectionText->Node().ActiveSelf() && r.diamondDisplay->ActiveSelf();
  }
  EXPECT_TRUE(shown);
  g.Seconds(0.5f);
  EXPECT_EQ(Paid(), 1);
  EXPECT_EQ(PerfectSounds(), 1);
  EXPECT_EQ(g.Gm().HitsIn1Run(), hits + 1);
  EXPECT_TRUE(next.playerCollided);
  EXPECT_TRUE(g.Clinging());

  EXPECT_FALSE(r.perfectionText->Node().ActiveSelf());
  EXPECT_EQ(r.perfectionText->GetColor().a, 0.0f);
  EXPECT_EQ(r.perfectionText->Node().LocalScale(), glm::vec3(1.0f));
  EXPECT_FALSE(r.diamondDisplay->ActiveSelf());
  EXPECT_EQ(r.diamondDisplay->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(r.diamondText->GetColor().a, 0.0f);
}

// One of the three perfect rays misses when the piece hangs over the wall's edge: it still enters
// the zone and clings, but scores a plain hit only. (The near edge: the next wall stands at the
// view's right edge, and a piece beyond it would leave the view.)
TEST_F(PerfectHits, APieceOverTheEdgeScoresAPlainHitOnly) {
  const int hits = g.Gm().HitsIn1Run();
  Drop(WallAhead(1), -0.45f);
  EXPECT_EQ(g.Gm().HitsIn1Run(), hits + 1);
  EXPECT_TRUE(g.Clinging());
  EXPECT_EQ(Paid(), 0);
  EXPECT_EQ(PerfectSounds(), 0);
}

// Where the piece comes down across the top decides: only a centre within the perfect band of the
// top's middle pays, whether it falls slowly or as fast as a full hop comes down; a landing a
// little wider, still well on the top, is a plain hit that clings.
TEST_F(PerfectHits, OnlyALandingWithinTheBandIsPerfect) {
  const struct {
    float across;  // the centre's distance right of the top's middle
    float speed;   // falling speed as it reaches the zone
    bool perfect;
  } cases[] = {
      {0.0f, 2.0f, true},   {0.07f, 2.0f, true},   {-0.07f, 2.0f, true}, {0.0f, 10.0f, true},
      {0.07f, 10.0f, true}, {-0.07f, 10.0f, true}, {0.1f, 2.0f, false},  {-0.1f, 2.0f, false},
      {0.2f, 10.0f, false}, {-0.3f, 10.0f, false}, {0.5f, 2.0f, false},
  };
  // Each case lifts the piece off the wall it rides, opens the wall for a new pass and lets the
  // piece fall onto it again.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "across " << c.across << ", speed " << c.speed);
    const int perfect = PerfectSounds();
    const int hits = g.Gm().HitsIn1Run();
    Wall& wall = WallAhead(0);
    wall.ResetWall();
    Drop(wall, c.across, c.speed);
    EXPECT_EQ(PerfectSounds() - perfect, c.perfect ? 1 : 0);
    EXPECT_EQ(g.Gm().HitsIn1Run(), hits + 1);
    ASSERT_TRUE(g.Clinging());
  }
}

TEST_F(PerfectHits, AWallPaysOncePerPass) {
  Wall& next = WallAhead(1);
  Drop(next, 0.0f);
  ASSERT_EQ(Paid(), 1);
  Drop(next, 0.0f);
  EXPECT_EQ(Paid(), 1);
  EXPECT_EQ(PerfectSounds(), 1);
  next.ResetWall();
  Drop(next, 0.0f);
  EXPECT_EQ(Paid(), 2) << "a new pass opens the zone again";
}

// The same fall into the zone, with and without burst mode: only outside burst mode is it a
// perfect hit.
class PerfectHitsInBurst : public PerfectHits, public ::testing::WithParamInterface<bool> {};

TEST_P(PerfectHitsInBurst, BurstModeScoresNoPerfectHit) {
  const bool burst = GetParam();
  g.store->SetInt("BurstMode", burst ? 1 : 0);
  g.Frames(1);
  // Burst mode pushes the piece right at 10 units per second: it starts just left of the zone's
  // middle and falls fast enough to be inside the zone within a physics step or two.
  Drop(WallAhead(1), -0.05f, 6.0f, 0.05f, 0.1f);
  EXPECT_EQ(Paid(), burst ? 0 : 1);
  EXPECT_EQ(PerfectSounds(), burst ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(BurstMode, PerfectHitsInBurst, ::testing::Values(false, true));

}  // namespace
}  // namespace plk::test
