#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "game/rewards/ReviveTimer.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tests/game/rewards/RewardScene.h"

namespace plk {
namespace {

using test::RewardScene;
using State = GameManager::GameState;

const AdSimulation kFallbackOnly{.primary = AdFill::Never};

// The piece that died is the one the revive brings back: kept, not built again, and starting a
// new life (nothing struck, not dead, hanging from the Player Parent where it was put), while its
// explosion shows out its own second.
TEST(Revive, TheRevivedPieceIsTheOneThatDiedStartingAfresh) {
  RewardScene s;
  ASSERT_TRUE(s.StartWithVideo());
  const Handle<Player> kept = s.Piece();
  ASSERT_TRUE(kept->collidedNthTime);
  ASSERT_TRUE(s.Clinging());
  s.Die();
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->Node().ActiveInScene());
  const Handle<SceneNode> explosion = kept->explosion;
  ASSERT_TRUE(explosion);
  EXPECT_TRUE(explosion->ActiveInScene());

  ASSERT_TRUE(s.PressNow("ReviveVideoButton"));
  s.EndVideo(AdResult::Finished);
  ASSERT_EQ(s.Piece(), kept.Get());
  const Player& piece = *kept;
  EXPECT_FALSE(piece.killed);
  EXPECT_FALSE(piece.collidedNthTime);
  EXPECT_FALSE(piece.currentWall);
  EXPECT_FALSE(piece.explosion);
  EXPECT_EQ(piece.Node().Parent(), piece.playerParent.Get());
  EXPECT_EQ(piece.playerParent->Parent(), nullptr);
  const Wall& fourth = *WallSpawner::Instance(s.scene)->nextToFront;
  EXPECT_EQ(piece.Node().Position().x, fourth.Node().Position().x);
  EXPECT_GT(piece.Node().Position().y, fourth.Node().Position().y);

  ASSERT_TRUE(s.RunUntil([&] { return s.Clinging(); }, 6.0f));
  EXPECT_EQ(piece.currentWall.Get(), &fourth);
  s.Seconds(1.0f);
  EXPECT_FALSE(explosion->ActiveInScene());
  ASSERT_TRUE(explosion);
}

// With either network, a death offers the video; watched to the end it brings a new piece onto
// the fourth wall, held still through the "2", "1", "0" countdown of real time (one tick each,
// taps ignored), after which the run goes on; a second death ends the run with no offer.
TEST(Revive, AWatchedVideoPlaysTheRunOnOnceThroughTheCountdown) {
  const struct {
    AdSimulation ads;
    const char* network;
  } cases[] = {{{}, "primary"}, {kFallbackOnly, "fallback"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.network);
    RewardScene s(c.ads);
    ASSERT_TRUE(s.StartWithVideo());
    s.Die();
    ASSERT_TRUE(s.Shows("RevivePanel"));
    EXPECT_EQ(s.State(), State::Started);
    EXPECT_EQ(s.Piece(), nullptr);

    ASSERT_TRUE(s.PressNow("ReviveVideoButton"));
    ASSERT_TRUE(s.Video().Playing());
    EXPECT_EQ(s.Video().Shown().back().network, c.network);
    EXPECT_EQ(s.TimeScale(), 0.0f);
    const double countdownStart = s.scene.Clock().UnscaledTime();
    const int ticksBefore = s.systems.audio->PlayCount("countdownTick");
    s.EndVideo(AdResult::Finished);
    ASSERT_NE(s.Piece(), nullptr);
    EXPECT_FALSE(s.Shows("RevivePanel"));
    const Wall& fourth = *WallSpawner::Instance(s.scene)->nextToFront;
    EXPECT_EQ(s.Piece()->Node().Position().x, fourth.Node().Position().x);
    EXPECT_GT(s.Piece()->Node().Position().y, fourth.Node().Position().y);

    std::vector<std::string> digits;
    ASSERT_TRUE(s.RunUntil(
        [&] {
          if (!s.Shows("CountDownText")) return true;
          if (digits.empty() || digits.back() != s.Label("CountDownText"))
            digits.push_back(s.Label("CountDownText"));
          EXPECT_EQ(s.TimeScale(), 0.0f);
          // Lands in the next frame, which the countdown still holds.
          s.Tap();
          return false;
        },
        4.0f));
    EXPECT_NEAR(s.scene.Clock().UnscaledTime() - countdownStart, 3.0, 2 * RewardScene::kDt);
    EXPECT_EQ(digits, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(s.systems.audio->PlayCount("countdownTick") - ticksBefore, 3);
    EXPECT_EQ(s.Piece()->Node().GetComponent<Body>()->Velocity().y, 0.0f) << "no tap threw it";

    // Full speed returns smoothly; the piece drops onto the fourth wall and a tap throws it.
    s.Frames(1);
    EXPECT_GT(s.TimeScale(), 0.0f);
    EXPECT_LT(s.TimeScale(), 1.0f);
    ASSERT_TRUE(s.RunUntil([&] { return s.Clinging(); }, 3.0f));
    s.Seconds(1.5f);
    EXPECT_GT(s.TimeScale(), 0.99f);
    s.Tap();
    s.Frames(2);
    EXPECT_GT(s.Piece()->Node().GetComponent<Body>()->Velocity().y, 0.0f);

    s.Die();
    EXPECT_EQ(s.State(), State::Over);
    EXPECT_FALSE(s.Shows("RevivePanel"));
    EXPECT_TRUE(s.refs.run.gameOverPanel->ActiveInScene());
  }
}

// The offer's time is game time: it stands still under the video, the close control pops in at a
// quarter of it and the time-out ends the run.
TEST(Revive, TheOfferShowsItsCloseControlAt1_25sAndEndsTheRunAt5sOfGameTime) {
  RewardScene s;
  ASSERT_TRUE(s.StartWithVideo());
  s.Die();
  ASSERT_TRUE(s.Shows("RevivePanel"));
  const double offeredAt = s.scene.Clock().Time();
  s.Seconds(0.5f);
  ASSERT_TRUE(s.PressNow("ReviveVideoButton"));
  const float elapsed = s.refs.rewards.reviveTimer->timeSincePlayerDied;
  s.Seconds(3.0f);
  EXPECT_EQ(s.refs.rewards.reviveTimer->timeSincePlayerDied, elapsed) << "frozen under the video";
  EXPECT_FALSE(s.Shows("ReviveCloseButton"));
  // Closed early: nothing is revived and the offer runs on.
  ASSERT_TRUE(s.PressNow("AdCloseButton"));
  EXPECT_EQ(s.Video().Shown().back().result, AdResult::Skipped);
  EXPECT_EQ(s.Piece(), nullptr);

  ASSERT_TRUE(s.RunUntil([&] { return s.Shows("ReviveCloseButton"); }, 5.0f));
  EXPECT_NEAR(s.scene.Clock().Time() - offeredAt, 1.25, RewardScene::kDt);
  ASSERT_TRUE(s.RunUntil([&] { return s.State() == State::Over; }, 10.0f));
  EXPECT_NEAR(s.scene.Clock().Time() - offeredAt, 5.0, RewardScene::kDt);
  s.Frames(1);
  EXPECT_FALSE(s.Shows("RevivePanel"));
  EXPECT_TRUE(s.refs.run.gameOverPanel->ActiveInScene());
  EXPECT_EQ(s.Piece(), nullptr);
  EXPECT_NEAR(s.TimeScale(), 1.0f, 1e-3f);
}

TEST(Revive, NoVideoFromEitherNetworkMeansNoOfferAndTheCloseControlDeclines) {
  {
    RewardScene s(RewardScene::NoVideos());
    ASSERT_TRUE(s.StartAndLand());
    s.Die();
    EXPECT_EQ(s.State(), State::Over);
    EXPECT_FALSE(s.Shows("RevivePanel"));
  }
  RewardScene s;
  ASSERT_TRUE(s.StartWithVideo());
  s.Die();
  ASSERT_TRUE(s.RunUntil([&] { return s.Shows("ReviveCloseButton"); }, 2.0f));
  ASSERT_TRUE(s.PressNow("ReviveCloseButton"));
  EXPECT_EQ(s.State(), State::Over);
  EXPECT_FALSE(s.Shows("RevivePanel"));
  EXPECT_TRUE(s.Video().Shown().empty());
}

// A revive video that ends after the run is over (the offer declined while the video played)
// brings nothing back: no piece, no countdown, the run stays over and time runs on again.
TEST(Revive, AVideoFinishedAfterGameOverBringsNoPieceBack) {
  RewardScene s;
  ASSERT_TRUE(s.StartWithVideo());
  s.Die();
  ASSERT_TRUE(s.RunUntil([&] { return s.Shows("ReviveCloseButton"); }, 2.0f));
  ASSERT_TRUE(s.PressNow("ReviveVideoButton"));
  ASSERT_TRUE(s.Video().Playing());
  ASSERT_TRUE(s.PressNow("ReviveCloseButton"));
  ASSERT_EQ(s.State(), State::Over);

  s.EndVideo(AdResult::Finished);
  EXPECT_EQ(s.Video().Shown().back().result, AdResult::Finished);
  EXPECT_EQ(s.State(), State::Over);
  EXPECT_EQ(s.Piece(), nullptr);
  EXPECT_FALSE(s.Rv().playerRevived);
  EXPECT_FALSE(s.Shows("CountDownText"));
  s.Seconds(2.0f);
  EXPECT_EQ(s.Piece(), nullptr);
  EXPECT_GT(s.TimeScale(), 0.99f);
}

// From level 13 the fourth wall may carry a spike: the revived piece finds it gone and its perfect
// zone back, and the fifth wall may carry one instead.
TEST(Revive, TheRevivedPieceFindsNoSpikeOnItsWall) {
  RewardScene s;
  s.store->SetInt("Level", 13);
  ASSERT_TRUE(s.StartWithVideo());
  WallSpawner& pool = *WallSpawner::Instance(s.scene);
  Wall& fourth = *pool.nextToFront;
  Wall& fifth = *pool.secondLastVisibleWall;
  // Whichever walls the recycling has brought there, the fourth carries a spike, the fifth none.
  if (!fourth.spikeInstance) {
    fourth.wallSpikeAllowed = true;
    fourth.InstantiateWallSpike();
  }
  fifth.DestroyWallSpike();
  fifth.wallSpikeAllowed = false;
  ASSERT_TRUE(fourth.spikeInstance);
  s.Die();
  ASSERT_TRUE(s.PressNow("ReviveVideoButton"));
  s.EndVideo(AdResult::Finished);
  ASSERT_NE(s.Piece(), nullptr);
  s.Frames(1);
  EXPECT_EQ(pool.nextToFront.Get(), &fourth);
  EXPECT_FALSE(fourth.wallSpikeAllowed);
  EXPECT_FALSE(fourth.spikeInstance);
  EXPECT_TRUE(fourth.perfectionTester->ActiveSelf());
  EXPECT_TRUE(fifth.wallSpikeAllowed);
}

// Whether every drawn part of `node` and below lies wholly on a screen of `size` seen by the main
// camera.
bool WhollyInView(const Scene& scene, const SceneNode& node, glm::ivec2 size) {
  const Camera& cam = *Camera::Main(scene);
  Bounds b;
  if (const Renderer* look = node.GetComponent<Renderer>();
      look && node.ActiveInScene() && look->WorldBounds(b))
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 p{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                        corner & 4 ? b.max.z : b.min.z};
      const glm::vec3 at = cam.WorldToScreen(p, size);
      if (at.x < 0.0f || at.y < 0.0f || at.x > size.x || at.y > size.y) return false;
    }
  for (const SceneNode* child : node.Children())
    if (!WhollyInView(scene, *child, size)) return false;
  return true;
}

// On tall phones, a landscape monitor, a squarish window and a small one, the revived piece is
// seen whole from the first frame of the countdown to its end, and it stays in view as the game
// comes back to speed and the piece drops onto its wall.
TEST(Revive, TheRevivedPieceIsWhollyInViewThroughTheCountdownOnEveryScreen) {
  for (const glm::ivec2 size :
       {glm::ivec2{540, 1170}, glm::ivec2{1080, 2340}, glm::ivec2{1920, 1080}, glm::ivec2{900, 700},
        glm::ivec2{320, 480}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    RewardScene s;
    s.systems.render->GetScreen().SetSize(size);
    ASSERT_TRUE(s.StartWithVideo());
    // Some scrolling first, so the view is not where a run starts it.
    s.Seconds(2.0f);
    s.Die();
    ASSERT_TRUE(s.PressNow("ReviveVideoButton"));
    s.EndVideo(AdResult::Finished);
    ASSERT_NE(s.Piece(), nullptr);
    int frames = 0;
    ASSERT_TRUE(s.RunUntil(
        [&] {
          EXPECT_TRUE(WhollyInView(s.scene, s.Piece()->Node(), size)) << "frame " << frames;
          ++frames;
          return !s.Shows("CountDownText");
        },
        4.0f));
    ASSERT_TRUE(s.RunUntil(
        [&] {
          EXPECT_TRUE(WhollyInView(s.scene, s.Piece()->Node(), size));
          return s.Clinging();
        },
        3.0f));
  }
}

}  // namespace
}  // namespace plk
