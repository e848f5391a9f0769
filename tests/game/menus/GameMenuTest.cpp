/*
 * Drives the game's menu by pressing its controls by name, letting frames or seconds pass, and
 * then checking the run state, the stored values and the panels. A press that comes back as
 * Pressed means the control took it, not that its action went through, so the tests look at the
 * state afterwards. The store outlives a Load while the scene's own objects do not, and that is
 * how the play delay and the settings switches are followed from one load to the next.
 */
#include <gtest/gtest.h>

#include "game/menus/VibrationManager.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "tests/game/run/RunUiScene.h"

namespace plk {
namespace {

using test::RunUiScene;
using Press = InputRouter::ControlPress;
using State = GameManager::GameState;

// The scene is loaded here without MakeReturningPlayer. The shop test below calls it and can start
// a run about 1.2 s after its load, well inside the two seconds.
TEST(GameMenuScene, PlayIsRefusedForTwoSecondsAfterLaunchAndAcceptedAtOnceAfterAReload) {
  RunUiScene s;
  s.Load();
  s.Frames(1);
  EXPECT_EQ(s.Press("PlayButton"), Press::Pressed);
  s.Seconds(1.8f);
  EXPECT_EQ(s.Press("PlayButton"), Press::Pressed);
  EXPECT_EQ(s.Gm().gameState, State::NotStarted);
  EXPECT_EQ(s.store->GetInt("CanPlay"), 0);

  // 1.8 s and 0.3 s make 2.1 s, just past the delay. The permission is kept in the store as
  // CanPlay, so it is still there after the reload below, where one frame is enough before the
  // press.
  s.Seconds(0.3f);
  EXPECT_EQ(s.store->GetInt("CanPlay"), 1);
  s.Press("PlayButton");
  EXPECT_EQ(s.Gm().gameState, State::Started);
  EXPECT_TRUE(s.run.inGameMenu->ActiveSelf());
  EXPECT_FALSE(s.menu.gameMenuPanel->ActiveSelf());
  EXPECT_FALSE(s.menu.shopPanel->ActiveSelf());
  EXPECT_FALSE(s.menu.backgroundPanel->ActiveSelf());

  s.Load();
  s.Frames(1);
  s.Press("PlayButton");
  EXPECT_EQ(s.Gm().gameState, State::Started);

  // A normal quit brings the delay back for the next start of the application.
  s.scene.SendAppQuit();
  EXPECT_EQ(s.store->GetInt("CanPlay"), 0);
  s.Load();
  s.Frames(1);
  s.Press("PlayButton");
  EXPECT_EQ(s.Gm().gameState, State::NotStarted);
}

TEST(GameMenuScene, TheShopSlidesInAndPlayWaitsUntilItSlidesBack) {
  RunUiScene s;
  s.MakeReturningPlayer();
  s.Load();
  s.Frames(1);
  SceneNode& menu = *s.menu.gameMenuPanel;
  SceneNode& shop = *s.menu.shopPanel;
  const glm::vec3 menuHome = menu.Position();
  const glm::vec3 shopHome = shop.Position();

  ASSERT_EQ(s.Press("ShopButton"), Press::Pressed);
  // Pressed in the same frame as the shop button, so play has to be blocked from the press on and
  // not from the end of the slide.
  s.Press("PlayButton");
  EXPECT_EQ(s.Gm().gameState, State::NotStarted);
  // 0.6 s outlasts the slide. The two panels trade places along x: the shop ends at the menu's
  // home and the menu at the shop's.
  s.Seconds(0.6f);
  EXPECT_FLOAT_EQ(shop.Position().x, menuHome.x);
  // The menu's origin, its left edge, is now on the screen's right edge: the menu is out of view.
  EXPECT_FLOAT_EQ(menu.Position().x, shopHome.x);

  ASSERT_EQ(s.Press("ShopBackButton"), Press::Pressed);
  s.Seconds(0.6f);
  // Back home, within rounding: the panels live in the view plane of a slightly pitched camera.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(menu.Position()[i], menuHome[i], 1e-4f);
    EXPECT_NEAR(shop.Position()[i], shopHome[i], 1e-4f);
  }
  s.Press("PlayButton");
  EXPECT_EQ(s.Gm().gameState, State::Started);
}

TEST(GameMenuScene, SettingsSwitchesPersistAndApplyAtTheNextLoad) {
  RunUiScene s;
  s.MakeReturningPlayer();
  s.Load();
  s.Frames(1);
  EXPECT_EQ(s.Press("SoundButton"), Press::Inactive) << "folded into the settings button";
  ASSERT_EQ(s.Press("SettingsButton"), Press::Pressed);
  // The switches answer Inactive while folded, so the unfolding needs time to finish before they
  // can be pressed.
  s.Seconds(0.4f);
  ASSERT_EQ(s.Press("SoundButton"), Press::Pressed);
  ASSERT_EQ(s.Press("VibrateButton"), Press::Pressed);
  // Both keys store the off state: 1 means muted or no vibration, 0 means on. Reading them as
  // "enabled" would turn the settings round.
  EXPECT_EQ(s.store->GetInt("Sound"), 1);
  EXPECT_EQ(s.store->GetInt("vibrate"), 1);
  EXPECT_EQ(s.audio->Volume(), 0.0f);
  EXPECT_FALSE(VibrationManager::Instance(s.scene)->vibrationEnabled);
  EXPECT_EQ(s.menu.menu->soundButton->sprite, Icons::Get(Icon::SpeakerOff));
  EXPECT_EQ(s.menu.menu->vibrateButton->sprite, Icons::Get(Icon::VibrationOff));

  // Closing folds the switches away.
  s.Press("SettingsButton");
  s.Seconds(0.4f);
  EXPECT_EQ(s.Press("SoundButton"), Press::Inactive);

  // The volume is put back up by hand, so the 0 found after the load must come from the stored
  // setting and not from a mute left over from before.
  s.audio->SetVolume(1.0f);
  // Held across the load to show that the old manager dies with its scene: the handle turns false,
  // and Instance then finds a new one that has read the stored value.
  const Handle<VibrationManager> before = VibrationManager::Instance(s.scene);
  s.Load();
  EXPECT_FALSE(before);
  ASSERT_TRUE(VibrationManager::Instance(s.scene));
  EXPECT_FALSE(VibrationManager::Instance(s.scene)->vibrationEnabled);
  EXPECT_EQ(s.audio->Volume(), 0.0f);
  EXPECT_EQ(s.menu.menu->soundButton->sprite, Icons::Get(Icon::SpeakerOff));
  EXPECT_EQ(s.menu.menu->vibrateButton->sprite, Icons::Get(Icon::VibrationOff));

  s.Frames(1);
  s.Press("SettingsButton");
  s.Seconds(0.4f);
  s.Press("SoundButton");
  s.Press("VibrateButton");
  EXPECT_EQ(s.store->GetInt("Sound"), 0);
  EXPECT_EQ(s.audio->Volume(), 1.0f);
  EXPECT_TRUE(VibrationManager::Instance(s.scene)->vibrationEnabled);
  EXPECT_EQ(s.menu.menu->soundButton->sprite, Icons::Get(Icon::SpeakerOn));
}

TEST(GameMenuScene, BackKeyQuitsFromTheMenuAndTheRunAndReloadsAfterGameOver) {
  enum class Where { Menu, Run, Over };
  for (Where where : {Where::Menu, Where::Run, Where::Over}) {
    RunUiScene s;
    s.MakeReturningPlayer();
    s.StartRun();
    // StartRun comes first in all three cases; the menu case gets back to a scene without a run by
    // loading again.
    if (where == Where::Menu) s.Load();
    if (where == Where::Over) s.Gm().GameOver();
    s.Frames(1);
    // Counted after the set-up, so the menu case's own load is left out. Back must then add 0
    // loads in the menu and in a run, and 1 after game over.
    const uint64_t loads = s.scene.LoadCount();

    s.io.input.Back();
    s.Frames(1);
    const bool over = where == Where::Over;
    EXPECT_EQ(s.io.input.QuitRequested(), !over) << static_cast<int>(where);
    EXPECT_EQ(s.scene.LoadCount(), loads + (over ? 1 : 0)) << static_cast<int>(where);
    if (over) {
      EXPECT_EQ(s.Gm().gameState, State::NotStarted);
    }
  }
}

}  // namespace
}  // namespace plk
