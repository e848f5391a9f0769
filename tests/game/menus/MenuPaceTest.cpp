#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/menus/GameMenu.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/RenderTestSupport.h"

namespace plk {
namespace {

using test::GameSceneFixture;
using Press = InputRouter::ControlPress;

GameBackends Recorded() {
  GameBackends backends;
  backends.render = std::make_unique<test::RecordingBackend>();
  return backends;
}

// The game scene drawn to a recorder, so the render system compares real frames.
struct DrawnGame : GameSceneFixture {
  DrawnGame() : GameSceneFixture(1, NoVideos(), Recorded()) {}
  float Rate() const { return systems.render->FrameRate(); }
  uint64_t Drawn() const { return systems.render->Backend().Stats().frames; }
  // One frame; whether the gift's countdown ticked over to a text of another width in it (laid
  // out anew, so at the full rate).
  bool CountdownTicked() {
    const std::string countdown = Label("GiftTimerText");
    Frames(1);
    return Label("GiftTimerText") != countdown;
  }
  // Whether `seconds` of frames drew nothing.
  bool NothingDrawnFor(float seconds) {
    const uint64_t drawn = Drawn();
    Seconds(seconds);
    return Drawn() == drawn && !systems.render->Redrawn();
  }
  // The rate of the next frame in which the countdown did not tick.
  float RateOfAQuietFrame() {
    while (CountdownTicked()) {
    }
    return Rate();
  }
};

// Before the first tap the menu is drawn at its own rate, or faster while a wall moves fast (the
// walls keep moving, so every frame is drawn); a press is at the display's rate in its own frame,
// and so is every frame its panels move in; play is at the full rate throughout.
TEST(MenuPace, TheMenuAsksForItsRateUntilTheyTapAndTheFullRateFromTheTapsFrame) {
  DrawnGame s;
  s.MakeReturningPlayer();
  s.Load();
  s.Frames(30);
  // Three seconds: every frame is drawn, and all but those where the countdown ticks are paced.
  int ticks = 0;
  float slowest = 1e9f;
  for (int i = 0; i < 180; ++i) {
    const uint64_t before = s.Drawn();
    const bool ticked = s.CountdownTicked();
    ASSERT_EQ(s.Drawn(), before + 1) << "the walls rise and sink: frame " << i;
    ticks += ticked;
    if (ticked) continue;
    slowest = std::min(slowest, s.Rate());
  }
  EXPECT_LE(ticks, 3);
  EXPECT_EQ(slowest, GameMenu::kIdleFrameRate);

  s.Tap();
  s.Frames(1);
  EXPECT_EQ(s.Rate(), 0.0f) << "a tap on the course";
  EXPECT_GE(s.RateOfAQuietFrame(), GameMenu::kIdleFrameRate) << "the tap changed nothing";

  // The settings fan unfolds over 0.35 s, the shop slides for 0.5 s: each frame of it is at the
  // full rate, and once they rest the menu's rate comes back.
  for (const char* control : {"SettingsButton", "SettingsButton", "ShopButton", "ShopBackButton"}) {
    SCOPED_TRACE(control);
    ASSERT_EQ(s.Press(control), Press::Pressed);
    s.Frames(1);
    EXPECT_EQ(s.Rate(), 0.0f);
    for (int i = 0; i < 15; ++i) {
      s.Frames(1);
      ASSERT_EQ(s.Rate(), 0.0f) << "frame " << i << " of the panels' move";
    }
    s.Seconds(1.0f);
    EXPECT_GE(s.RateOfAQuietFrame(), GameMenu::kIdleFrameRate);
  }

  ASSERT_EQ(s.Press("PlayButton"), Press::Pressed);
  s.Frames(1);
  EXPECT_EQ(s.Rate(), 0.0f);
  for (int i = 0; i < 120; ++i) {
    s.Frames(1);
    ASSERT_EQ(s.Rate(), 0.0f) << "frame " << i << " of play";
  }
}

// After a run the game-over panel shows over the course that keeps scrolling: drawn every frame,
// at the menu's rate.
TEST(MenuPace, GameOverIsDrawnAtTheMenusRateWhileTheCourseScrolls) {
  DrawnGame s;
  ASSERT_TRUE(s.StartAndLand());
  s.Gm().GameOver();
  s.Seconds(2.0f);
  for (int i = 0; i < 60; ++i) {
    const uint64_t before = s.Drawn();
    s.Frames(1);
    ASSERT_EQ(s.Drawn(), before + 1) << "frame " << i;
    ASSERT_GE(s.Rate(), GameMenu::kIdleFrameRate) << "frame " << i;
  }
}

// The first run's how-to-play panel holds the course still: once it is up nothing is drawn again
// until it is closed.
TEST(MenuPace, APanelOverThePausedCourseIsNotRedrawn) {
  DrawnGame s;
  s.Load();
  s.Seconds(2.1f);
  ASSERT_EQ(s.Press("PlayButton"), Press::Pressed);
  s.Frames(2);
  ASSERT_EQ(s.scene.Clock().TimeScale(), 0.0f);
  EXPECT_TRUE(s.NothingDrawnFor(2.0f));

  ASSERT_EQ(s.Press("HowToPlayCloseButton"), Press::Pressed);
  const uint64_t drawn = s.Drawn();
  s.Frames(2);
  EXPECT_GT(s.Drawn(), drawn);
}

// The shop, once slid in, hides the course that keeps moving under it: nothing is drawn again
// until it slides out, and then the course is drawn every frame again.
TEST(MenuPace, TheShopOverTheMovingCourseIsNotRedrawn) {
  DrawnGame s;
  s.MakeReturningPlayer();
  s.Load();
  s.Frames(1);
  ASSERT_EQ(s.Press("ShopButton"), Press::Pressed);
  s.Seconds(0.6f);
  EXPECT_TRUE(s.NothingDrawnFor(2.0f));

  ASSERT_EQ(s.Press("ShopBackButton"), Press::Pressed);
  s.Seconds(0.6f);
  const uint64_t back = s.Drawn();
  s.Frames(10);
  EXPECT_EQ(s.Drawn(), back + 10);
}

}  // namespace
}  // namespace plk
