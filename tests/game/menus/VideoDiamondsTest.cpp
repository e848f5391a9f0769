#include <gtest/gtest.h>

#include "tests/game/rewards/RewardScene.h"

namespace plk {
namespace {

using test::RewardScene;

// The menu of a returning player, with the plus signs refreshed after the first video loaded.
void MenuWithPlusSigns(RewardScene& s) {
  s.MakeReturningPlayer();
  s.Load();
  // A load takes 0.5 s; the signs are refreshed every 30 frames.
  s.Seconds(1.1f);
}

TEST(VideoDiamonds, APlusSignPays20DiamondsAfterAFinishedVideoAndShowsTheNotice) {
  RewardScene s;
  MenuWithPlusSigns(s);
  ASSERT_TRUE(s.Shows("MenuPlusSign"));
  ASSERT_TRUE(s.PressNow("MenuPlusSign"));
  ASSERT_TRUE(s.Video().Playing());
  EXPECT_EQ(s.TimeScale(), 0.0f);
  s.EndVideo(AdResult::Finished);
  EXPECT_TRUE(s.Shows("DiamondsReceivedPanel"));
  EXPECT_EQ(s.store->GetInt("Diamond"), 20);
  EXPECT_EQ(s.Label("MenuDiamondsText"), "20");
  EXPECT_EQ(s.TimeScale(), 1.0f);

  // A skipped one pays nothing and gives the time back.
  ASSERT_TRUE(s.PressNow("DiamondsReceivedCloseButton"));
  s.Seconds(1.0f);
  ASSERT_TRUE(s.PressNow("MenuPlusSign"));
  ASSERT_TRUE(s.PressNow("AdCloseButton"));
  EXPECT_EQ(s.store->GetInt("Diamond"), 20);
  EXPECT_FALSE(s.Shows("DiamondsReceivedPanel"));
  EXPECT_EQ(s.TimeScale(), 1.0f);
}

TEST(VideoDiamonds, WithNoVideoReadyThePlusSignsAreHidden) {
  RewardScene s(RewardScene::NoVideos());
  MenuWithPlusSigns(s);
  EXPECT_FALSE(s.Shows("MenuPlusSign"));
  EXPECT_FALSE(s.refs.run.gameManager->plusSigns[1]->ActiveSelf()) << "the shop's";
}

// A quit in the middle of a video keeps play allowed for the next start; any other quit does not.
TEST(VideoDiamonds, QuittingWhileAVideoPlaysLeavesCanPlayAt1) {
  for (const bool watching : {true, false}) {
    SCOPED_TRACE(watching);
    RewardScene s;
    MenuWithPlusSigns(s);
    if (watching) {
      ASSERT_TRUE(s.PressNow("MenuPlusSign"));
    }
    s.scene.SendAppQuit();
    EXPECT_EQ(s.store->GetInt("CanPlay"), watching ? 1 : 0);
  }
}

}  // namespace
}  // namespace plk
