#include <gtest/gtest.h>

#include "app/Bot.h"
#include "app/RouterInput.h"
#include "tests/game/GameSceneFixture.h"

namespace plk {
namespace {

using test::GameSceneFixture;
using State = GameManager::GameState;

TEST(Bot, PlaysFromAFreshInstallKeepsScoringAndRestartsAfterGameOver) {
  for (const uint64_t seed : {2u, 5u}) {
    SCOPED_TRACE(seed);
    GameSceneFixture s(seed);
    s.Load();
    RouterInput hands(*s.systems.input, s.systems.render->GetScreen());
    Bot bot(s.scene, hands);
    const auto play = [&](float seconds) {
      for (int i = 0; i < static_cast<int>(seconds / GameSceneFixture::kDt); ++i) {
        bot.Act();
        s.scene.RunFrame(GameSceneFixture::kDt);
      }
    };
    // The launch delay, play, the how-to-play panel, then hop after hop, still scoring at the end.
    play(20.0f);
    const int early = s.store->GetInt("TotalHits");
    EXPECT_GE(early, 5);
    play(20.0f);
    EXPECT_GE(s.store->GetInt("TotalHits"), early + 5);
    // Every tap went through the touch listener to the live piece, which plays its tap sound.
    EXPECT_EQ(s.systems.audio->PlayCount("tap"), bot.Taps());

    // With nobody playing, the view leaves the piece behind; the bot, back, restarts and plays.
    if (s.State() == State::Started) {
      ASSERT_TRUE(s.RunUntil([&] { return s.State() == State::Over; }, 60.0f));
    }
    const int loads = s.store->GetInt("TotalTimesGamePlayed");
    const int restarts = bot.Restarts();
    const int before = s.store->GetInt("TotalHits");
    play(15.0f);
    EXPECT_EQ(bot.Restarts(), restarts + 1);
    EXPECT_EQ(s.store->GetInt("TotalTimesGamePlayed"), loads + 1);
    EXPECT_EQ(s.State(), State::Started);
    EXPECT_GE(s.store->GetInt("TotalHits"), before + 3);
  }
}

}  // namespace
}  // namespace plk
