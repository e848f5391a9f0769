#include <gtest/gtest.h>

#include "game/rewards/Earn2xTimer.h"
#include "tests/game/rewards/RewardScene.h"

namespace plk {
namespace {

using test::RewardScene;
using State = GameManager::GameState;

// A run that gained 7 diamonds, its revive declined: the earn-double offer shows.
void EndRunWithSevenDiamonds(RewardScene& s) {
  s.store->SetInt("Diamond", 30);
  ASSERT_TRUE(s.StartWithVideo());
  s.Gm().IncreaseDiamonds(7);
  s.Die();
  ASSERT_TRUE(s.RunUntil([&] { return s.Shows("ReviveCloseButton"); }, 2.0f));
  ASSERT_TRUE(s.PressNow("ReviveCloseButton"));
  ASSERT_EQ(s.State(), State::Over);
  ASSERT_TRUE(s.Shows("Earn2xPanel"));
  EXPECT_FALSE(s.refs.run.gameOverPanel->ActiveInScene()) << "it waits for the offer's end";
  EXPECT_EQ(s.Label("Earn2xDiamondsText"), "+7");
}

// However the offer ends, the game-over panel follows, the game runs at full speed and the run's
// 7 diamonds are paid a second time only for a video watched to the end.
TEST(Earn2x, TheRunsDiamondsArePaidAgainOnlyForAWatchedVideoAndOnlyOnce) {
  const struct {
    const char* name;
    bool watch;       // the video control is pressed
    AdResult ending;  // how that video ends
    bool decline;     // else the decline control is pressed once it shows
    int paid;         // added to the balance
  } cases[] = {
      {"finished", true, AdResult::Finished, false, 7},
      {"skipped", true, AdResult::Skipped, false, 0},
      {"failed", true, AdResult::Failed, false, 0},
      {"declined", false, AdResult::Failed, true, 0},
      {"timed out", false, AdResult::Failed, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RewardScene s;
    EndRunWithSevenDiamonds(s);
    const Earn2xTimer& timer = *s.refs.rewards.earn2xTimer;
    if (c.watch) {
      ASSERT_TRUE(s.PressNow("Earn2xVideoButton"));
      ASSERT_TRUE(s.Video().Playing());
      const float elapsed = timer.timeSincePlayerDied;
      s.Seconds(3.0f);
      EXPECT_EQ(timer.timeSincePlayerDied, elapsed) << "frozen under the video";
      EXPECT_EQ(s.TimeScale(), 0.0f);
      s.EndVideo(c.ending);
      EXPECT_EQ(s.TimeScale(), 1.0f);
    }
    if (c.decline) {
      ASSERT_TRUE(s.RunUntil([&] { return s.Shows("Earn2xNoButton"); }, 2.0f));
      ASSERT_TRUE(s.PressNow("Earn2xNoButton"));
    }
    ASSERT_TRUE(s.RunUntil([&] { return !s.Shows("Earn2xPanel"); }, 6.0f));
    EXPECT_TRUE(s.refs.run.gameOverPanel->ActiveInScene());
    EXPECT_EQ(s.store->GetInt("Diamond"), 37 + c.paid);
    EXPECT_EQ(s.Label("DiamondsIn1RunText"), "7") << "the run's read-out keeps its gain";
    // Nothing that comes later pays again: a second finished video, or one the timer outlived.
    s.Gm().Earn2xDiamonds();
    s.Frames(1);
    if (s.Video().Playing()) s.EndVideo(AdResult::Finished);
    s.Frames(1);
    EXPECT_EQ(s.store->GetInt("Diamond"), 37 + c.paid);
    EXPECT_EQ(s.TimeScale(), 1.0f);
  }
}

TEST(Earn2x, TheCloseControlPopsInAt1_25sAndTheOfferEndsAt5sOfGameTime) {
  RewardScene s;
  EndRunWithSevenDiamonds(s);
  const double offeredAt = s.scene.Clock().Time();
  ASSERT_TRUE(s.RunUntil([&] { return s.Shows("Earn2xNoButton"); }, 2.0f));
  EXPECT_NEAR(s.scene.Clock().Time() - offeredAt, 1.25, RewardScene::kDt);
  ASSERT_TRUE(s.RunUntil([&] { return !s.Shows("Earn2xPanel"); }, 5.0f));
  EXPECT_NEAR(s.scene.Clock().Time() - offeredAt, 5.0, RewardScene::kDt);
  EXPECT_EQ(s.systems.audio->PlayCount("ticking"), 2) << "each offer started its ticking once";
}

TEST(Earn2x, ARunWithNoDiamondsGoesStraightToTheGameOverPanel) {
  RewardScene s;
  ASSERT_TRUE(s.StartWithVideo());
  s.Die();
  ASSERT_TRUE(s.RunUntil([&] { return s.Shows("ReviveCloseButton"); }, 2.0f));
  ASSERT_TRUE(s.PressNow("ReviveCloseButton"));
  EXPECT_FALSE(s.Shows("Earn2xPanel"));
  EXPECT_TRUE(s.refs.run.gameOverPanel->ActiveInScene());
}

}  // namespace
}  // namespace plk
