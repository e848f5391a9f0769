#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/services/DesktopClock.h"
#include "tests/game/rewards/RewardScene.h"

namespace plk {
namespace {

using test::RewardScene;

// Two fingers on one control in the same frame: both presses wait for the frame's input step.
void PressTwiceInOneFrame(RewardScene& s, const char* name) {
  ASSERT_EQ(s.systems.input->Queue().PressControl(name), ControlPress::Pressed) << name;
  s.systems.input->Queue().PressControl(name);
  s.Frames(1);
}

// A returning player's menu with a gift waiting.
void MenuWithGiftReady(RewardScene& s) {
  const uint64_t sevenHours = 7ull * 3600ull * LocalClock::kTicksPerSecond;
  s.store->SetString("LastGiftReceived",
                     std::to_string(DesktopClock::SystemLocalTicks() - sevenHours));
  s.MakeReturningPlayer();
  s.Load();
  s.Frames(1);
}

TEST(OnePressPerFrame, TheGiftPressedTwiceInOneFramePaysOnce) {
  RewardScene s(RewardScene::NoVideos());
  s.store->SetInt("Diamond", 100);
  MenuWithGiftReady(s);
  ASSERT_NE(s.Find("GiftReady"), nullptr);
  PressTwiceInOneFrame(s, "GiftButton");
  EXPECT_EQ(s.store->GetInt("Diamond"), 140);
}

TEST(OnePressPerFrame, TheShopsConfirmationPressedTwiceInOneFrameChargesOnce) {
  RewardScene s(RewardScene::NoVideos());
  s.store->SetInt("Diamond", 30);
  s.MakeReturningPlayer();
  s.Load();
  s.Frames(1);
  ASSERT_TRUE(s.PressNow("ShopButton"));
  s.Seconds(0.6f);
  ASSERT_TRUE(s.PressNow("ShopItemSquare"));
  PressTwiceInOneFrame(s, "SureYesButton");
  EXPECT_EQ(s.store->GetInt("Diamond"), 20);
  EXPECT_EQ(s.store->GetInt("Square"), 1);
}

// With both networks holding a video, a second press in the frame of the first would start the
// fallback's video on top of the primary's.
TEST(OnePressPerFrame, AVideoButtonPressedTwiceInOneFrameShowsOneVideoAndPaysOnce) {
  const struct {
    const char* button;
    std::function<bool(RewardScene&)> open;  // brings the button on screen
    int diamondsPaid;
  } cases[] = {
      {"MenuPlusSign",
       [](RewardScene& s) {
         s.MakeReturningPlayer();
         s.Load();
         s.Seconds(1.1f);  // a load takes 0.5 s; the signs are refreshed every 30 frames
         return s.Shows("MenuPlusSign");
       },
       20},
      {"Earn2xVideoButton",
       [](RewardScene& s) {
         if (!s.StartWithVideo()) return false;
         s.Gm().IncreaseDiamonds(7);
         s.Frames(1);
         s.Gm().GameOver();
         s.Frames(1);
         return s.Shows("Earn2xVideoButton");
       },
       14},
      {"ReviveVideoButton",
       [](RewardScene& s) {
         if (!s.StartWithVideo()) return false;
         s.Die();
         return s.Shows("ReviveVideoButton");
       },
       0},
      {"GiftButton",  // the gift video's offer, once a gift was taken
       [](RewardScene& s) {
         MenuWithGiftReady(s);
         if (!s.PressNow("GiftButton")) return false;
         return s.RunUntil([&s] { return s.Find("GiftVideoOffer") != nullptr; }, 2.0f);
       },
       80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    RewardScene s;
    ASSERT_TRUE(c.open(s));
    PressTwiceInOneFrame(s, c.button);
    EXPECT_EQ(s.Video().Shown().size(), 1u);
    s.EndVideo(AdResult::Finished);
    EXPECT_EQ(s.store->GetInt("Diamond"), c.diamondsPaid);
    EXPECT_FALSE(s.Ad().VideoAdPlaying());
  }
}

}  // namespace
}  // namespace plk
