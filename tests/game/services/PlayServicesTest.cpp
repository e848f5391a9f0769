/*
 * Plays whole runs against the local game services and checks what outlasts a run: the stored
 * best, the reported scores, the key that decides which leaderboard buttons appear, and the
 * leaderboard screen. PlayRun loads the scene anew each time while the fixture keeps its store and
 * services, so what one run writes the next load can read. The date formatting is checked alone,
 * without a scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/menus/LeaderboardScreen.h"
#include "game/services/PlayServices.h"
#include "platform/services/LocalClock.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceSettings.h"
#include "tests/game/GameSceneFixture.h"

namespace plk {
namespace {

using test::GameSceneFixture;
using Press = InputRouter::ControlPress;

// Plays a run of `hits` wall hits to its end, from a new load's menu.
void PlayRun(GameSceneFixture& s, int hits) {
  s.Load();
  // The frames separate the steps: the menu gets one before its button is pressed, the run one
  // before hits are added, and the ending one before the caller reads labels or the store.
  s.Frames(1);
  s.Press("PlayButton");
  s.Frames(1);
  for (int i = 0; i < hits; ++i) s.Gm().IncreaseHits();
  s.Gm().GameOver();
  s.Frames(1);
}

// Scores in the order the service lists them, at most 100. The leaderboard's id comes from default
// settings, so the fixture must report under that same id.
std::vector<int64_t> Reported(const GameSceneFixture& s) {
  std::vector<LeaderboardRow> rows;
  s.systems.gameServices->LoadScores(ServiceSettings{}.leaderboard_hits, 100, rows);
  std::vector<int64_t> scores;
  for (const LeaderboardRow& row : rows) scores.push_back(row.score);
  return scores;
}

TEST(HighScore, EveryRunIsReportedAndOnlyAGreaterOneBecomesTheBest) {
  GameSceneFixture s;
  s.MakeReturningPlayer();
  s.store->SetInt("LocalHighScore", 12);
  // From a stored 12, a run of 12 only ties, 13 raises the best, and 4 and 0 leave it at 13.
  const struct {
    int hits;
    int best;
  } runs[] = {{12, 12}, {13, 13}, {4, 13}, {0, 13}};
  for (const auto& run : runs) {
    PlayRun(s, run.hits);
    EXPECT_EQ(s.store->GetInt("LocalHighScore"), run.best) << run.hits;
    EXPECT_EQ(s.Label("HighScoreText"), std::to_string(run.best)) << run.hits;
  }
  // Played as 12, 13, 4, 0 but listed highest first; the run without a hit is reported too.
  EXPECT_EQ(Reported(s), (std::vector<int64_t>{13, 12, 4, 0}));
}

TEST(HighScore, TheServiceSurvivesReloadsSoTheSignInHappensOnce) {
  GameSceneFixture s;
  s.MakeReturningPlayer();
  s.Load();
  s.Frames(1);
  // Kept to compare addresses after the second load, which must neither replace the service nor
  // add another.
  const PlayServices* first = PlayServices::Instance(s.scene);
  ASSERT_NE(first, nullptr);
  s.Load();
  s.Frames(2);
  EXPECT_EQ(PlayServices::Instance(s.scene), first);
  std::vector<PlayServices*> live;
  s.scene.FindObjectsOfType(live);
  EXPECT_EQ(live.size(), 1u);
}

TEST(Leaderboard, ButtonsShowOnlyFromTheLoadAfterASuccessfulSignIn) {
  for (const bool offline : {false, true}) {
    GameBackends backends;
    backends.offline = offline;
    GameSceneFixture s(1, GameSceneFixture::NoVideos(), std::move(backends));
    s.MakeReturningPlayer();
    PlayRun(s, 3);
    // The first run leaves the key at 1 when online, but its menu was built before that, so the
    // plain panel appears in both cases.
    EXPECT_EQ(s.store->GetInt("LeaderboardEnabled"), offline ? 0 : 1);
    EXPECT_EQ(s.Find("GameOverLeaderboard"), nullptr) << "the menu read the key before sign-in";
    EXPECT_NE(s.Find("GameOverNoLeaderboard"), nullptr);

    PlayRun(s, 5);
    EXPECT_EQ(s.Find("GameOverLeaderboard") != nullptr, !offline) << offline;
    EXPECT_EQ(s.Find("GameOverNoLeaderboard") != nullptr, offline) << offline;
    s.Load();
    s.Frames(1);
    EXPECT_EQ(s.Find("LeaderboardButton") != nullptr, !offline) << offline;
  }
}

TEST(Leaderboard, TheScreenListsTheReportedRunsWithThePlayersOwnBestMarked) {
  GameSceneFixture s;
  s.MakeReturningPlayer();
  // Two runs are needed, since the button appears only from the second load. The better score
  // comes second, so the row order can't be mere play order.
  PlayRun(s, 7);
  PlayRun(s, 9);
  ASSERT_EQ(s.Press("GameOverLeaderboard"), Press::Pressed);
  ASSERT_NE(s.Find("LeaderboardPanel"), nullptr);
  EXPECT_EQ(s.Label("LeaderboardRow1Rank"), "1");
  EXPECT_EQ(s.Label("LeaderboardRow1Score"), "9");
  EXPECT_EQ(s.Label("LeaderboardRow2Score"), "7");
  EXPECT_EQ(s.Find("LeaderboardRow3"), nullptr);
  EXPECT_EQ(s.Find("LeaderboardEmpty"), nullptr);
  const LeaderboardScreen& screen = *s.refs.meta.leaderboard;
  EXPECT_EQ(s.Find("LeaderboardRow1Score")->GetComponent<TextLabel>()->color, screen.ownRowColor);
  // The second row is the player's run as well, but only the best one gets the own-row colour.
  EXPECT_EQ(s.Find("LeaderboardRow2Score")->GetComponent<TextLabel>()->color, screen.rowColor);
  // The date is that of the day the test runs, so only its length is checked.
  EXPECT_EQ(s.Label("LeaderboardRow1Date").size(), 10u);

  ASSERT_EQ(s.Press("LeaderboardCloseButton"), Press::Pressed);
  EXPECT_EQ(s.Find("LeaderboardPanel"), nullptr);
  EXPECT_TRUE(s.systems.gameServices->OpenLeaderboard().empty());
}

TEST(Leaderboard, DatesAreTheLocalCalendarDay) {
  constexpr uint64_t kDay = 86400ull * LocalClock::kTicksPerSecond;
  // Days are counted from 0001-01-01. 738944 is 59 days after 738885, and January's 31 with 28 of
  // February lead to the leap day.
  const struct {
    uint64_t days;
    const char* text;
  } cases[] = {
      {0, "0001-01-01"}, {719162, "1970-01-01"}, {738885, "2024-01-01"}, {738944, "2024-02-29"}};
  for (const auto& c : cases) {
    char text[16];
    // Midday rather than midnight, so the time of day has to be dropped.
    LeaderboardScreen::FormatDate(c.days * kDay + kDay / 2, text);
    EXPECT_STREQ(text, c.text) << c.days;
  }
}

}  // namespace
}  // namespace plk
