#include <gtest/gtest.h>

#include <algorithm>

#include "game/run/GameOverCard.h"
#include "tests/game/GameSceneFixture.h"

namespace plk {
namespace {

using test::GameSceneFixture;
using State = GameManager::GameState;

// A run lands once and is left to fall behind the view: game over with one hit. The card shows
// the score with its word in the singular, on the share card too, and the "NEW BEST" badge only
// when the stored best was lower; the badge stays up after the best was raised to the run's.
TEST(GameOverCard, ShowsTheScoreAndNewBestOnlyWhenTheRunBeatTheBest) {
  const struct {
    int best;
    bool newBest;
  } cases[] = {{0, true}, {1, false}, {40, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best);
    GameSceneFixture s;
    s.store->SetInt("LocalHighScore", c.best);
    ASSERT_TRUE(s.StartAndLand());
    ASSERT_TRUE(s.RunUntil([&] { return s.State() == State::Over; }, 30.0f));
    s.Frames(2);
    ASSERT_EQ(s.Gm().HitsIn1Run(), 1);
    EXPECT_EQ(s.Label("GameOverScore"), "1");
    EXPECT_EQ(s.Label("GameOverScoreCaption"), "HIT");
    const GameOverCard* card = s.refs.run.gameOverCard.Get();
    ASSERT_TRUE(card && card->shareCaption);
    EXPECT_EQ(card->shareCaption->Text(), "HIT");
    EXPECT_EQ(card->newBest->ActiveInScene(), c.newBest);
    EXPECT_EQ(s.store->GetInt("LocalHighScore"), std::max(c.best, 1));
  }
}

// GameOver shows the card in the frame the run ends, but the card waits under the screen and then
// slides up, so the death is seen first; it is at rest within 0.6 s and stays there when the
// game's interface is hidden for a share picture and comes back.
TEST(GameOverCard, SlidesInOverTheDeathOnceAndStaysThroughAShare) {
  GameSceneFixture s;
  ASSERT_TRUE(s.StartAndLand());
  ASSERT_TRUE(s.RunUntil([&] { return s.State() == State::Over; }, 30.0f));
  SceneNode& card = *s.refs.run.gameOverPanel;
  ASSERT_TRUE(card.ActiveInScene());
  const float rest = -150.0f;  // the card's place, canvas units under the centre
  EXPECT_LT(card.LocalPosition().y, rest - 1000.0f) << "under the screen when it first shows";
  s.Frames(36);
  EXPECT_FLOAT_EQ(card.LocalPosition().y, rest);
  ASSERT_EQ(s.Press("ShareButton"), InputRouter::ControlPress::Pressed);
  s.Frames(1);
  EXPECT_FALSE(card.ActiveInScene());
  s.Frames(3);
  EXPECT_TRUE(card.ActiveInScene());
  EXPECT_FLOAT_EQ(card.LocalPosition().y, rest);
}

}  // namespace
}  // namespace plk
