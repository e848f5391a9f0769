/*
 * Checks that hits counted by the game manager raise the stored level and pay diamonds. Level L
 * takes L hits and pays L - 1 diamonds, and the next level is L plus the increment factor. The
 * first test runs a table of hit counts with a frame after every hit; the second adds the hits
 * without frames between them, to pin down when the level-up happens and how its celebration plays
 * out and resets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/ParticleSystem.h"
#include "tests/game/run/RunUiScene.h"

namespace plk {
namespace {

using test::RunUiScene;

TEST(LevelProgression, HitsRaiseTheLevelAndPayTheLevelsLeft) {
  struct Case {
    int incrementFactor, hits;
    std::vector<int> levels;  // every level reached, from the start
    int hitsToward, diamonds;
  };
  // With factor 2, 12 hits are used up exactly: 5 for level 5 and 7 for level 7, paying 4 + 6 = 10
  // diamonds and leaving the count at 0.
  const Case cases[] = {
      {1, 4, {5}, 4, 0},
      {1, 5, {5, 6}, 0, 4},
      {1, 12, {5, 6, 7}, 1, 9},  // 5 + 6 hits used, 4 + 5 diamonds
      {2, 12, {5, 7, 9}, 0, 10},
  };
  for (const Case& c : cases) {
    RunUiScene s;
    s.MakeReturningPlayer();
    s.Load();
    s.Lm().incrementFactor = c.incrementFactor;
    s.Frames(1);
    s.Press("PlayButton");
    s.Frames(1);
    std::vector<int> levels{s.store->GetInt("Level")};
    for (int i = 0; i < c.hits; ++i) {
      s.Gm().IncreaseHits();
      // The level changes during a frame, not inside IncreaseHits, so a frame per hit lets the
      // test see each level reached.
      s.Frames(1);
      if (s.store->GetInt("Level") != levels.back()) levels.push_back(s.store->GetInt("Level"));
    }
    EXPECT_EQ(levels, c.levels) << "factor " << c.incrementFactor << ", " << c.hits << " hits";
    EXPECT_EQ(s.Gm().Hits(), c.hitsToward);
    EXPECT_EQ(s.store->GetInt("Diamond"), c.diamonds);
    EXPECT_EQ(s.Lm().hitsRequiredToStartLevelingUp, levels.back());
  }
}

TEST(LevelProgression, LevelUpComesOnTheFrameAfterTheCompletingHitWithItsCelebration) {
  RunUiScene s;
  s.MakeReturningPlayer();
  s.StartRun();
  ASSERT_EQ(s.store->GetInt("Level"), 5);
  SceneNode& notice = *s.Lm().levelUpText;
  SceneNode& display = *s.Lm().diamondDisplay;
  // Taken before the celebration moves and scales these nodes, to check later that they are put
  // back.
  const glm::vec3 noticeHome = notice.LocalPosition();
  const glm::vec3 noticeScale = notice.LocalScale();
  const glm::vec3 displayScale = display.LocalScale();
  EXPECT_FALSE(notice.ActiveSelf());
  EXPECT_FALSE(display.ActiveSelf());

  for (int i = 0; i < 5; ++i) s.Gm().IncreaseHits();
  // All five hits are in, yet nothing has changed: the level-up waits for the next frame.
  EXPECT_EQ(s.store->GetInt("Level"), 5);
  EXPECT_EQ(s.Gm().Hits(), 5);
  s.Frames(1);
  EXPECT_EQ(s.store->GetInt("Level"), 6);
  EXPECT_EQ(s.Gm().Hits(), 0);
  EXPECT_EQ(s.store->GetInt("Diamond"), 4);
  EXPECT_TRUE(notice.ActiveSelf());
  EXPECT_TRUE(display.ActiveSelf());
  EXPECT_EQ(s.Label("DiamondIncrementText"), "+4");
  EXPECT_EQ(s.audio->PlayCount("levelUp"), 1);
  EXPECT_TRUE(s.Lm().levelUpEffect->IsPlaying());

  // The display shrinks away after 0.6 s; the notice rises 2 units and is hidden by the end of
  // its clip, back where and how big it started.
  s.Seconds(0.7f);
  EXPECT_FALSE(display.ActiveSelf());
  EXPECT_EQ(display.LocalScale(), displayScale);
  EXPECT_TRUE(notice.ActiveSelf());
  EXPECT_GT(notice.Position().y, 1.0f);
  s.Seconds(0.5f);
  EXPECT_FALSE(notice.ActiveSelf());
  EXPECT_EQ(notice.LocalPosition(), noticeHome);
  EXPECT_EQ(notice.LocalScale(), noticeScale);

  // A second level-up plays the same celebration again.
  for (int i = 0; i < 6; ++i) s.Gm().IncreaseHits();
  // Level 6 needs the six hits just added and pays 5. The notice must show again although the
  // first celebration hid it.
  s.Frames(1);
  EXPECT_EQ(s.store->GetInt("Level"), 7);
  EXPECT_TRUE(notice.ActiveSelf());
  EXPECT_EQ(s.Label("DiamondIncrementText"), "+5");
  EXPECT_EQ(s.audio->PlayCount("levelUp"), 2);
}

}  // namespace
}  // namespace plk
