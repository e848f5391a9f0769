#include <gtest/gtest.h>

#include <vector>

#include "game/course/Destructible.h"
#include "game/course/FracturePool.h"
#include "game/course/Wall.h"
#include "game/course/WallChild.h"
#include "game/course/WallSpawner.h"
#include "game/player/Player.h"
#include "platform/physics/BulletPool.h"
#include "platform/physics/Collider.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/HeapCounter.h"

namespace plk::test {
namespace {

using State = GameManager::GameState;

// The whole game headless, with a bought burst waiting for the next run.
class BurstRun : public GameSceneFixture {
 public:
  // Loads as a returning player with a burst bought and presses play.
  void StartBurstRun() {
    store->SetInt("BurstMode", 1);
    MakeReturningPlayer();
    Load();
    Frames(1);
    ASSERT_EQ(Press("PlayButton"), InputRouter::ControlPress::Pressed);
  }
  // Broken versions out at the moment, every kind together.
  size_t BrokenOut() const {
    std::vector<FracturePool*> pools;
    scene.FindObjectsOfType(pools);
    size_t n = 0;
    for (const FracturePool* p : pools) n += p->ActiveCount();
    return n;
  }
  bool FloorActive() const { return refs.burst.floor->ActiveInScene(); }
  // The breakable parts of the rows (boxes and spikes), switched off ones too.
  std::vector<Destructible*> RowParts() const {
    std::vector<Destructible*> parts;
    refs.rows.Of("BoxesParent").parent->GetComponentsInChildren(parts, true);
    refs.rows.Of("SpikesParent").parent->GetComponentsInChildren(parts, true);
    return parts;
  }
  // How many of `parts` the piece passes through.
  static size_t Triggers(const std::vector<Destructible*>& parts) {
    size_t n = 0;
    for (const Destructible* d : parts) n += d->Node().GetComponent<Collider>()->IsTrigger();
    return n;
  }
};

TEST(BurstMode, PurchaseNeedsTwentyDiamondsAndNoBurstWaiting) {
  struct Case {
    int balance;
    int burstMode;
    bool bought;
  };
  for (const Case c :
       {Case{19, 0, false}, Case{20, 0, true}, Case{45, 0, true}, Case{40, 1, false}}) {
    SCOPED_TRACE(c.balance);
    BurstRun g;
    g.store->SetInt("Diamond", c.balance);
    g.Load();
    g.Frames(1);
    g.store->SetInt("BurstMode", c.burstMode);
    g.store->SetInt("BurstModePlayed", 1);
    g.Gm().PurchaseBurstMode();
    EXPECT_EQ(g.store->GetInt("Diamond"), c.bought ? c.balance - 20 : c.balance);
    EXPECT_EQ(g.store->GetInt("BurstModePlayed"), c.bought ? 0 : 1);
    EXPECT_EQ(g.store->GetInt("BurstMode"), c.bought ? 1 : c.burstMode);
    // Bought, it reads as on at once and its colliders wait for the next run.
    EXPECT_EQ(g.Gm().BurstModeEnabled(), c.bought);
    EXPECT_EQ(g.FloorActive(), c.bought);
  }
}

TEST(BurstMode, TheOfferAtGameOverBuysTheNextRunsBurst) {
  BurstRun g;
  g.store->SetInt("Diamond", 20);
  ASSERT_TRUE(g.StartAndLand());
  EXPECT_FALSE(g.FloorActive());
  g.Piece()->Kill();
  g.Frames(1);
  ASSERT_EQ(g.State(), State::Over);
  EXPECT_TRUE(g.Find("BurstModePurchasePanel"));
  EXPECT_EQ(g.Press("BurstModeButton"), InputRouter::ControlPress::Pressed);
  g.Frames(1);
  EXPECT_EQ(g.store->GetInt("Diamond"), 0);
  EXPECT_EQ(g.store->GetInt("BurstMode"), 1);
  // Bought: the offer goes, and a second press could not buy again anyway.
  EXPECT_FALSE(g.Find("BurstModePurchasePanel"));
  EXPECT_TRUE(g.FloorActive());
}

TEST(BurstMode, ABurstRunSmashesThroughTheCourseForEightSecondsAndEnds) {
  BurstRun g;
  g.StartBurstRun();
  g.Frames(2);
  ASSERT_TRUE(g.Piece());
  const float startX = g.Piece()->Node().Position().x;
  g.Seconds(4.9f);
  EXPECT_EQ(g.store->GetInt("BurstModePlayed"), 0);
  EXPECT_FALSE(g.Piece()->decreaseBurstModeSpeed);
  EXPECT_GT(g.BrokenOut(), 0u);
  const float liftY = g.refs.burst.lift->Position().y;
  g.Seconds(0.2f);
  // Past the full drive: marked as played, the drive eases, the lift rises.
  EXPECT_EQ(g.store->GetInt("BurstModePlayed"), 1);
  EXPECT_TRUE(g.Piece()->decreaseBurstModeSpeed);
  EXPECT_TRUE(g.Gm().BurstModeEnabled());
  g.Seconds(2.8f);
  EXPECT_GT(g.refs.burst.lift->Position().y, liftY + 2.0f);
  EXPECT_TRUE(g.Gm().BurstModeEnabled());
  g.Seconds(0.2f);
  EXPECT_FALSE(g.Gm().BurstModeEnabled());
  EXPECT_EQ(g.store->GetInt("BurstMode"), 0);
  EXPECT_FALSE(g.FloorActive());
  // It could not die meanwhile, went far, and struck wall after wall on the way.
  ASSERT_TRUE(g.Piece());
  EXPECT_EQ(g.State(), State::Started);
  EXPECT_GT(g.Piece()->Node().Position().x, startX + 40.0f);
  EXPECT_GE(g.Gm().HitsIn1Run(), 15);
  EXPECT_GT(g.systems.audio->PlayCount("burstHit"), 0);
  EXPECT_EQ(g.systems.audio->PlayCount("hit"), 0);
  // Every fragment is back in its pool a second after the last break.
  g.Seconds(1.1f);
  EXPECT_EQ(g.BrokenOut(), 0u);
}

// Once a first burst run has grown every list and pool to its size, a later one, from the press
// that starts it to the burst's end, takes nothing from the heap: the run's piece with its body
// and trail, the burst's routine, the breaks, the store's writes and the sounds.
TEST(BurstMode, ALaterBurstRunAllocatesNothingFromItsStartToItsEnd) {
  const auto heap = [] { return HeapAllocations() + BulletPool::HeapBlocks(); };
  BurstRun g;
  g.StartBurstRun();
  g.Seconds(9.5f);
  ASSERT_FALSE(g.Gm().BurstModeEnabled());
  // Bought again, as the offer does.
  g.store->SetInt("BurstModePlayed", 0);
  g.StartBurstRun();
  const uint64_t before = heap();
  g.Seconds(9.5f);
  EXPECT_EQ(heap() - before, 0u);
  // It was a burst run indeed, played to its end.
  EXPECT_GE(g.Gm().HitsIn1Run(), 15);
  EXPECT_FALSE(g.Gm().BurstModeEnabled());
}

TEST(Breakables, RowPartsLetThePieceThroughForTheBurstOnlyAndWallsStaySolid) {
  BurstRun g;
  g.StartBurstRun();
  g.Frames(1);
  const std::vector<Destructible*> parts = g.RowParts();
  ASSERT_FALSE(parts.empty());
  EXPECT_EQ(BurstRun::Triggers(parts), parts.size());
  for (const Handle<Wall>& wall : g.refs.course.walls)
    EXPECT_FALSE(wall->wallChild->GetComponent<Collider>()->IsTrigger());
  // A part away while the burst ends is solid when it comes back, as is every other.
  SceneNode& away = parts.front()->Node();
  const bool wasActive = away.ActiveSelf();
  away.SetActive(false);
  ASSERT_TRUE(g.RunUntil([&] { return !g.Gm().BurstModeEnabled(); }, 10.0f));
  g.Frames(1);
  away.SetActive(wasActive);
  EXPECT_EQ(BurstRun::Triggers(parts), 0u);

  // Outside a burst they stay solid from the load on.
  BurstRun plain;
  plain.Load();
  plain.Frames(2);
  EXPECT_EQ(BurstRun::Triggers(plain.RowParts()), 0u);
}

TEST(BurstMode, AGameKilledWithinTheFullDriveRunsTheBurstAgainLaterNot) {
  struct Case {
    float killedAt;
    int burstAtRelaunch;
  };
  for (const Case c : {Case{3.0f, 1}, Case{6.0f, 0}}) {
    SCOPED_TRACE(c.killedAt);
    BurstRun g;
    g.StartBurstRun();
    g.Seconds(c.killedAt);
    // Killed: no quit hooks; the next launch loads the scene on the same store.
    g.Load();
    EXPECT_EQ(g.store->GetInt("BurstMode"), c.burstAtRelaunch);
    EXPECT_EQ(g.Gm().BurstModeEnabled(), c.burstAtRelaunch == 1);
  }
}

TEST(BurstMode, APausedGameHoldsTheBurst) {
  BurstRun g;
  g.StartBurstRun();
  g.Seconds(4.0f);
  g.scene.Clock().SetTimeScale(0.0f);
  for (int i = 0; i < 10 * 60; ++i) {
    g.scene.Clock().SetTimeScale(0.0f);
    g.Frames(1);
  }
  EXPECT_EQ(g.store->GetInt("BurstModePlayed"), 0);
  g.scene.Clock().SetTimeScale(1.0f);
  g.Seconds(1.2f);
  EXPECT_EQ(g.store->GetInt("BurstModePlayed"), 1);
  EXPECT_TRUE(g.Gm().BurstModeEnabled());
}

TEST(Breakables, OutsideBurstModeNothingBreaks) {
  BurstRun g;
  ASSERT_TRUE(g.StartAndLand());
  for (int i = 0; i < 6; ++i) {
    g.Tap();
    g.Seconds(0.6f);
  }
  EXPECT_EQ(g.BrokenOut(), 0u);
  for (const Handle<Wall>& wall : g.refs.course.walls) {
    EXPECT_TRUE(wall->wallChild->ActiveSelf());
    EXPECT_TRUE(wall->safeZone->ActiveSelf());
  }
}

TEST(Breakables, AWallBreaksAsAWholeAndReturnsWhenRecycled) {
  BurstRun g;
  g.StartBurstRun();
  g.Frames(1);
  // The foremost wall, far from the piece: broken by hand, as a touch of its block would.
  Wall& wall = *WallSpawner::Instance(g.scene)->wallPool.back();
  const size_t before = g.BrokenOut();
  wall.wallChild->GetComponent<Destructible>()->InstantiateDestroyedVersion();
  EXPECT_EQ(g.BrokenOut(), before + 2);
  EXPECT_FALSE(wall.perfectionTester->ActiveSelf());
  EXPECT_TRUE(wall.wallChild->GetComponent<WallChild>()->IsDestroyed());
  // A second touch in the same moment leaves no more fragments.
  wall.safeZone->GetComponent<Destructible>()->InstantiateDestroyedVersion();
  EXPECT_EQ(g.BrokenOut(), before + 2);
  g.Frames(1);
  EXPECT_FALSE(wall.wallChild->ActiveSelf());
  EXPECT_FALSE(wall.safeZone->ActiveSelf());

  WallSpawner::Instance(g.scene)->SendWallBack(&wall);
  wall.ResetWall();
  g.Frames(1);
  EXPECT_TRUE(wall.wallChild->ActiveSelf());
  EXPECT_TRUE(wall.safeZone->ActiveSelf());
  EXPECT_TRUE(wall.perfectionTester->ActiveSelf());
  EXPECT_FALSE(wall.wallChild->GetComponent<WallChild>()->IsDestroyed());
}

}  // namespace
}  // namespace plk::test
