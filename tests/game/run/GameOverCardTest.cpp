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

}  // namespace
}  // namespace plk
