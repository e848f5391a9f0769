/*
 * Drives the run's manager through RunUiScene's headless menu and run interface, and checks what a
 * player or a later launch would find: store entries, labels, panels, sounds and the clock. Each
 * test builds its own scene on an empty store and, where it needs a history, writes that before
 * loading. The store outlives a reload, so a second load on the same scene plays a later launch.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "tests/game/run/RunUiScene.h"

namespace plk {
namespace {

using test::RunUiScene;
using State = GameManager::GameState;

TEST(GameManagerScene, FreshInstallCountsTheLoadAndKeepsTheFirstTargetResolution) {
  RunUiScene s;
  s.Load();
  s.Frames(1);
  EXPECT_EQ(s.store->GetInt("TotalTimesGamePlayed"), 1);
  EXPECT_EQ(s.store->GetInt("GotTargetResolution"), 1);
  // Each side is the 1080 x 2340 screen's divided by 1.1 with the fraction dropped: 981.8 gives
  // 981 and 2127.3 gives 2127.
  EXPECT_EQ(s.store->GetInt("TargetResolutionWidth"), 981);
  EXPECT_EQ(s.store->GetInt("TargetResolutionHeight"), 2127);
  EXPECT_EQ(s.io.render.GetScreen().RequestedResolution(), glm::ivec2(981, 2127));
  EXPECT_TRUE(s.io.render.GetScreen().RequestedFullscreen());
  EXPECT_EQ(s.store->GetInt("Level"), 5);
  EXPECT_EQ(s.Label("MenuLevelText"), "5");
  EXPECT_EQ(s.Label("MenuDiamondsText"), "0");

  // A later launch on another display keeps requesting the first launch's resolution.
  s.io.render.GetScreen().SetCurrentResolution({720, 1600});
  // Worked out anew, 720 x 1600 would give 654 x 1454; the size stored by the first load wins
  // instead.
  s.Load();
  s.Frames(1);
  EXPECT_EQ(s.store->GetInt("TotalTimesGamePlayed"), 2);
  EXPECT_EQ(s.store->GetInt("TargetResolutionWidth"), 981);
  EXPECT_EQ(s.io.render.GetScreen().RequestedResolution(), glm::ivec2(981, 2127));
}

TEST(GameManagerScene, HitPopUpCountsDownTheLevelsHitsAndResetsAfterEachRise) {
  RunUiScene s;
  s.MakeReturningPlayer();
  s.StartRun();
  ASSERT_EQ(s.Gm().gameState, State::Started);
  SceneNode& popUp = s.Gm().hitsText->Node();
  // Taken before the first hit: the same node serves each hit, so it must come back to this place
  // and size or the next rise would start wrong.
  const glm::vec3 start = popUp.Position();
  const glm::vec3 scale = popUp.LocalScale();
  EXPECT_FALSE(popUp.ActiveSelf());

  for (int hit = 1; hit <= 5; ++hit) {
    s.Gm().IncreaseHits();
    EXPECT_TRUE(popUp.ActiveSelf());
    EXPECT_EQ(s.Gm().hitsText->Text(), std::to_string(5 - hit)) << "hit " << hit;
    // Two quarter seconds span one whole rise: midway the text is above its start, at the end it
    // is hidden and put back.
    s.Seconds(0.25f);
    EXPECT_GT(popUp.Position().y, start.y) << "rises toward the top";
    s.Seconds(0.25f);
    EXPECT_FALSE(popUp.ActiveSelf());
    EXPECT_FLOAT_EQ(popUp.Position().y, start.y);
    EXPECT_EQ(popUp.LocalScale(), scale);
  }
  EXPECT_EQ(s.store->GetInt("TotalHits"), 5);
  EXPECT_EQ(s.Gm().HitsIn1Run(), 5);
  EXPECT_EQ(s.Label("HitsIn1RunText"), "5");
}

TEST(GameManagerScene, StoreOperationsRefuseNegativeBalancesAndSaturate) {
  RunUiScene s;
  s.Load();
  s.Frames(1);
  GameManager& gm = s.Gm();

  struct Case {
    int balance, decrease, left;
  };
  // 9 - 10 would fall below zero, so the balance stays 9; 10 - 10 may reach exactly zero; taking
  // -1 from INT_MAX would overflow, so it stays at INT_MAX.
  for (const Case& c : {Case{9, 10, 9}, Case{10, 10, 0}, Case{INT_MAX, -1, INT_MAX}}) {
    gm.SetDiamonds(c.balance);
    gm.DecreaseDiamonds(c.decrease);
    EXPECT_EQ(gm.GetDiamonds(), c.left) << c.balance << " - " << c.decrease;
  }
  gm.SetDiamonds(7);
  // A negative balance is refused outright, not turned into 0: the 7 stays.
  gm.SetDiamonds(-1);
  EXPECT_EQ(gm.GetDiamonds(), 7);

  gm.SetDiamonds(INT_MAX - 1);
  gm.IncreaseDiamonds(5);
  EXPECT_EQ(gm.GetDiamonds(), INT_MAX);
  s.store->SetInt("TotalHits", INT_MAX);
  gm.IncreaseTotalHits(1);
  EXPECT_EQ(s.store->GetInt("TotalHits"), INT_MAX);
  gm.SetLevel(INT_MAX);
  gm.IncreaseLevel(1);
  EXPECT_EQ(gm.GetLevel(), INT_MAX);

  // Level 1 pays nothing, yet the diamond effect still plays.
  gm.SetDiamonds(3);
  // Stopped first, so that the playing effect checked below can come only from the rise to level
  // 2, not from an earlier one.
  gm.diamondIncreaseEffect->Stop(true);
  gm.SetLevel(1);
  gm.IncreaseLevel(1);
  EXPECT_EQ(gm.GetDiamonds(), 3);
  EXPECT_EQ(gm.GetLevel(), 2);
  EXPECT_EQ(gm.diamondsToIncreaseOnLevelUp, 0);
  EXPECT_TRUE(gm.diamondIncreaseEffect->IsPlaying());

  gm.ClearLevelData();
  EXPECT_EQ(gm.GetLevel(), 0);
  gm.ClearAllPlayerData();
  EXPECT_TRUE(s.store->AllEntries().empty());
}

TEST(GameManagerScene, GameOverShowsThePanelAtOnceAndFreezesTheRunsDiamonds) {
  RunUiScene s;
  s.MakeReturningPlayer();
  s.store->SetInt("Diamond", 10);
  s.StartRun();
  SceneNode& panel = *s.run.gameOverPanel;
  EXPECT_FALSE(panel.ActiveSelf());

  s.Gm().IncreaseDiamonds(3);
  s.Frames(1);
  EXPECT_EQ(s.Label("DiamondsIn1RunText"), "3");

  s.Gm().PlayerDeathSound();
  s.Gm().GameOver();
  EXPECT_EQ(s.Gm().gameState, State::Over);
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(s.audio->PlayCount("death"), 1);

  // Later payments change the balance only.
  s.Gm().IncreaseDiamonds(7);
  s.Frames(1);
  EXPECT_EQ(s.Gm().DiamondsCollectedInOneRun(), 3);
  EXPECT_EQ(s.Label("DiamondsIn1RunText"), "3");
  // 10 at the start, 3 in the run and 7 after it make 20, while the run's own count stays at 3.
  EXPECT_EQ(s.Label("DiamondsText"), "20");
  EXPECT_EQ(s.Gm().gameState, State::Over);
}

// Read-outs follow their values when they change, in the same call, not on the next frame.
TEST(GameManagerScene, ReadOutsChangeWithTheirValuesAtOnce) {
  RunUiScene s;
  s.MakeReturningPlayer();
  s.store->SetInt("Diamond", 4);
  s.StartRun();
  ASSERT_EQ(s.Label("DiamondsText"), "4");
  s.Gm().IncreaseDiamonds(2);
  EXPECT_EQ(s.Label("DiamondsText"), "6");
  EXPECT_EQ(s.Label("DiamondsIn1RunText"), "2");
  s.Gm().DecreaseDiamonds(1);
  EXPECT_EQ(s.Label("DiamondsText"), "5");
  s.Gm().IncreaseHits();
  EXPECT_EQ(s.Label("HitsIn1RunText"), "1");
  // Compared with the label's own earlier text, so the check holds at any starting level. An
  // absent label would make stoi throw and fail the test.
  const std::string before = s.Label("LevelText");
  s.Gm().IncreaseLevel(1);
  EXPECT_EQ(s.Label("LevelText"), std::to_string(std::stoi(before) + 1));
}

TEST(GameManagerScene, RestartReloadsIntoANewRunAtTheMenu) {
  RunUiScene s;
  s.MakeReturningPlayer();
  s.StartRun();
  s.Gm().IncreaseHits();
  s.Gm().IncreaseHits();
  s.Frames(1);
  s.Gm().GameOver();
  // A handle, since the reload destroys this manager: the handle then tests false, where a plain
  // reference would dangle.
  const Handle<GameManager> before = GameManager::Instance(s.scene);
  const uint64_t loads = s.scene.LoadCount();

  ASSERT_EQ(s.Press("RestartButton"), InputRouter::ControlPress::Pressed);
  EXPECT_EQ(s.scene.LoadCount(), loads + 1);
  s.Frames(1);
  EXPECT_FALSE(before);
  ASSERT_TRUE(GameManager::Instance(s.scene));
  EXPECT_EQ(s.Gm().gameState, State::NotStarted);
  EXPECT_EQ(s.Gm().HitsIn1Run(), 0);
  EXPECT_EQ(s.store->GetInt("TotalHits"), 2);
  // MakeReturningPlayer wrote 1, StartRun's load made it 2 and the restart's load 3.
  EXPECT_EQ(s.store->GetInt("TotalTimesGamePlayed"), 3);
  EXPECT_TRUE(s.menu.gameMenuPanel->ActiveInScene());
  EXPECT_FALSE(s.run.gameOverPanel->ActiveSelf());
  EXPECT_FALSE(s.run.inGameMenu->ActiveSelf());
}

TEST(GameManagerScene, HowToPlayPausesOnlyTheFirstRunAfterInstallUntilClosed) {
  RunUiScene s;
  s.Load();
  // Without MakeReturningPlayer the launch delay still holds play back; a press before its end
  // would be reported as Pressed yet start no run.
  s.Seconds(2.1f);
  ASSERT_EQ(s.Press("PlayButton"), InputRouter::ControlPress::Pressed);
  s.Frames(1);
  SceneNode& panel = *s.run.howToPlayPanel;
  EXPECT_TRUE(panel.ActiveInScene());
  // Frames go on running at a time scale of 0, so the pause shows in the game time standing still
  // over ten of them.
  const double paused = s.scene.Clock().Time();
  s.Frames(10);
  EXPECT_EQ(s.scene.Clock().TimeScale(), 0.0f);
  EXPECT_EQ(s.scene.Clock().Time(), paused);

  ASSERT_EQ(s.Press("HowToPlayCloseButton"), InputRouter::ControlPress::Pressed);
  s.Frames(1);
  EXPECT_EQ(s.scene.Clock().TimeScale(), 1.0f);

  // The next load counts 2: its run opens without the pause.
  s.StartRun();
  EXPECT_EQ(s.Gm().gameState, State::Started);
  EXPECT_FALSE(s.run.howToPlayPanel->ActiveSelf());
  EXPECT_EQ(s.scene.Clock().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace plk
