#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "app/Bot.h"
#include "app/RouterInput.h"
#include "app/WallWatch.h"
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

// The frames of 90 s of play the bot taps on, from a fresh install, set up by `setUp`.
template <typename SetUp>
std::vector<int> TapFrames(uint64_t seed, int level, SetUp setUp) {
  GameSceneFixture s(seed);
  if (level > 0) {
    s.MakeReturningPlayer();
    s.store->SetInt("Level", level);
  }
  s.Load();
  RouterInput hands(*s.systems.input, s.systems.render->GetScreen());
  Bot bot(s.scene, hands);
  setUp(bot);
  std::vector<int> frames;
  for (int frame = 0; frame < static_cast<int>(90.0f / GameSceneFixture::kDt); ++frame) {
    const int taps = bot.Taps();
    bot.Act();
    if (bot.Taps() != taps) frames.push_back(frame);
    s.scene.RunFrame(GameSceneFixture::kDt);
  }
  return frames;
}

// From a wall the bot carries its weighing of the moments to tap over from frame to frame while
// the walls keep to their foreseen course, and stops weighing once the choice is settled; it must
// tap just when weighing every moment afresh would, through walls changing course, rows sent
// ahead and the view scrolling on.
TEST(Bot, CarriedPlansTapOnTheFramesAFreshWeighingChooses) {
  for (const uint64_t seed : {3u, 8u}) {
    SCOPED_TRACE(seed);
    const auto tapFrames = [seed](bool afresh) {
      return TapFrames(seed, 0, [afresh](Bot& bot) {
        bot.BoundWork(false);
        bot.WeighAfresh(afresh);
      });
    };
    const std::vector<int> carried = tapFrames(false);
    EXPECT_GE(carried.size(), 15u);
    EXPECT_EQ(carried, tapFrames(true));
  }
}

// Along a hop that never turns back, what it overlaps is found by halving; a step missed or added
// at either end of a part or wall would change what some hop meets, and so a tap. Rows of boxes
// and spikes from level 13 on.
TEST(Bot, HopsSweptByHalvingTapOnTheFramesSweepingStepByStepChooses) {
  for (const int level : {5, 13}) {
    SCOPED_TRACE(level);
    const auto tapFrames = [level](bool stepByStep) {
      return TapFrames(4, level, [stepByStep](Bot& bot) { bot.SweepStepByStep(stepByStep); });
    };
    const std::vector<int> halved = tapFrames(false);
    EXPECT_GE(halved.size(), 15u);
    EXPECT_EQ(halved, tapFrames(true));
  }
}

// Bounded to a share of a frame's work, a plan from a wall that needs more goes on in the frames
// after: the bot scores about as well as one that weighs all at once (a bound that starves its
// plans leaves it waiting on walls).
TEST(Bot, WithItsWorkBoundedItScoresAboutAsWell) {
  for (const int level : {5, 8, 13}) {
    SCOPED_TRACE(level);
    const auto hits = [level](bool bounded) {
      GameSceneFixture s(3);
      s.MakeReturningPlayer();
      s.store->SetInt("Level", level);
      s.Load();
      RouterInput hands(*s.systems.input, s.systems.render->GetScreen());
      Bot bot(s.scene, hands);
      bot.BoundWork(bounded);
      for (int f = 0; f < static_cast<int>(120.0f / GameSceneFixture::kDt); ++f) {
        bot.Act();
        s.scene.RunFrame(GameSceneFixture::kDt);
      }
      return s.store->GetInt("TotalHits");
    };
    EXPECT_GE(hits(true), hits(false) * 4 / 5);
  }
}

// As a person, the bot plays a run that ends by itself within minutes even where the perfect bot
// plays on for good (spiked walls from level 13), then restarts and plays the next; the same seed
// plays the same game.
TEST(Bot, AsAPersonItsRunsEndByThemselvesAndItPlaysOn) {
  const auto play = [](uint64_t seed, std::vector<int>& taps) {
    GameSceneFixture s(seed);
    s.MakeReturningPlayer();
    s.store->SetInt("Level", 13);
    s.Load();
    RouterInput hands(*s.systems.input, s.systems.render->GetScreen());
    Bot bot(s.scene, hands);
    bot.PlayAsHuman(seed);
    const auto frame = [&] {
      const int before = bot.Taps();
      bot.Act();
      if (bot.Taps() != before) taps.push_back(static_cast<int>(s.scene.Clock().FrameCount()));
      s.scene.RunFrame(GameSceneFixture::kDt);
    };
    const int limit = static_cast<int>(300.0f / GameSceneFixture::kDt);
    int f = 0;
    for (; f < limit && s.State() != State::Over; ++f) frame();
    EXPECT_EQ(s.State(), State::Over) << "seed " << seed;
    EXPECT_GE(s.Gm().HitsIn1Run(), 3) << "seed " << seed;
    for (int g = 0; g < static_cast<int>(10.0f / GameSceneFixture::kDt); ++g) frame();
    EXPECT_EQ(bot.Restarts(), 1) << "seed " << seed;
    EXPECT_EQ(s.State(), State::Started) << "seed " << seed;
  };
  for (const uint64_t seed : {1u, 2u}) {
    std::vector<int> taps, again;
    play(seed, taps);
    play(seed, again);
    EXPECT_EQ(taps, again) << "seed " << seed;
  }
}

// The bot foresees each wall over a whole grid of moments at once; that must be, to the bit, what
// foreseeing each moment alone gives, or its taps would change.
TEST(WallWatch, ForeseeingAGridAtOnceGivesWhatEachMomentGivesAlone) {
  WallWatch watch;
  WallWatch::Turns turns;
  const double dt = 1.0 / 60.0;
  // Legs that ease out between -1 and 2 over 0.8 s, seen until part-way through the fourth.
  double t = 0.0;
  for (int frame = 0; frame < 170; ++frame, t += dt) {
    const double legs = t / 0.8;
    const int whole = static_cast<int>(legs);
    const float s = static_cast<float>(legs - whole);
    const float eased = s * (2.0f - s);
    const float top = whole % 2 == 0 ? -1.0f + 3.0f * eased : 2.0f - 3.0f * eased;
    watch.Observe(top, t, turns);
    if (frame % 40 != 39) continue;
    std::array<float, 120> grid{};
    watch.PredictEvery(t, static_cast<float>(dt), turns, grid);
    // The same grid foreseen a piece at a time, as far as a hop looks each time.
    std::array<float, 120> pieces{};
    constexpr std::array<std::array<size_t, 2>, 4> kPieces{{{0, 1}, {1, 45}, {45, 46}, {46, 120}}};
    for (const auto& [first, end] : kPieces)
      watch.PredictEvery(t, static_cast<float>(dt), turns, std::span(pieces).first(end), first);
    for (size_t i = 0; i < grid.size(); ++i) {
      const float alone = watch.Predict(t + static_cast<double>(i) * static_cast<float>(dt), turns);
      ASSERT_EQ(grid[i], alone) << "frame " << frame << ", moment " << i;
      ASSERT_EQ(pieces[i], alone) << "frame " << frame << ", moment " << i << " in pieces";
    }
  }
  EXPECT_TRUE(turns.highKnown && turns.lowKnown);
}

}  // namespace
}  // namespace plk
