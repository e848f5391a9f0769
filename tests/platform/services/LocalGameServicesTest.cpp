/*
 * Checks the local game services against a services database and a scripted clock. A service is
 * initialised, activated and asked to sign in, and the callbacks given to it run at DeliverEvents,
 * so the helpers call that before they return an answer. Profile and scores live in the database,
 * which several service objects can share and a later one can reopen; the clock supplies their
 * dates.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <vector>

#include "platform/services/LocalGameServices.h"
#include "platform/services/ServicesDb.h"
#include "tests/support/ScriptedClock.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

// A fixed start in clock ticks, so the expected dates can be worked out exactly.
constexpr uint64_t kNow = 638'000'000'000'000'000;
constexpr const char* kHits = "CgkI0plinkoraHits0";

// Set up as the game does it at start: initialise, logging off, activate, sign in.
std::optional<bool> SetUpAndSignIn(GameServices& services) {
  services.Initialise({.requestEmail = true});
  services.SetDebugLogging(false);
  services.Activate();
  // Empty means not answered yet, which keeps a callback that never ran apart from a refusal
  // (false).
  std::optional<bool> answer;
  services.Authenticate([&](bool ok) { answer = ok; });
  EXPECT_EQ(answer, std::nullopt) << "answered at the next step 1, not inside the call";
  services.DeliverEvents();
  return answer;
}

std::optional<bool> Report(GameServices& services, int64_t score, const char* board = kHits) {
  std::optional<bool> answer;
  services.ReportScore(score, board, [&](bool ok) { answer = ok; });
  services.DeliverEvents();
  return answer;
}

TEST(LocalGameServices, SignInSucceedsOnlineAndFailsOfflineOrBeforeSetUp) {
  ServicesDb db({});
  ScriptedClock clock(kNow);
  LocalGameServices online(db, clock, "ada", false);
  EXPECT_EQ(SetUpAndSignIn(online), true);
  EXPECT_TRUE(online.SignedIn());
  EXPECT_EQ(online.SignedInPlayer().name, "ada");
  EXPECT_EQ(online.SignedInPlayer().created, kNow);

  // Shares the database with `online`, so the refusal comes from the offline flag and not from a
  // missing profile.
  LocalGameServices offline(db, clock, "ada", true);
  EXPECT_EQ(SetUpAndSignIn(offline), false);
  EXPECT_FALSE(offline.SignedIn());
  // Scores are reported whatever the sign-in; an offline platform refuses them.
  EXPECT_EQ(Report(offline, 12), false);

  LocalGameServices notSetUp(db, clock, "ada", false);
  std::optional<bool> answer;
  notSetUp.Authenticate([&](bool ok) { answer = ok; });
  notSetUp.DeliverEvents();
  EXPECT_EQ(answer, false);
  notSetUp.ShowLeaderboard(kHits);
  EXPECT_EQ(notSetUp.OpenLeaderboard(), "");

  std::vector<LeaderboardRow> rows;
  online.LoadScores(kHits, 10, rows);
  EXPECT_TRUE(rows.empty());
}

TEST(LocalGameServices, TheLeaderboardRanksScoresKeepsThemAndMarksTheOwnBest) {
  testing_support::TempDir dir;
  ScriptedClock clock(kNow);
  {
    ServicesDb db(dir.Path());
    LocalGameServices services(db, clock, "ada", false);
    ASSERT_EQ(SetUpAndSignIn(services), true);
    // Scores go in a minute apart: 7 at minute 0, 31 at 1, 12 at 2, 31 at 3 and 0 at 4. The dates
    // tell the two 31s apart, and the 0 shows that a zero score is kept.
    for (const int64_t score : {7, 31, 12, 31, 0}) {
      EXPECT_EQ(Report(services, score), true);
      clock.Move(60);
    }
    // Must not appear among the rows of kHits, though Leaderboards lists both boards.
    EXPECT_EQ(Report(services, 99, "another board"), true);
  }

  // A restart finds the profile and the table as they were.
  ServicesDb db(dir.Path());
  // The name passed here gives way to the stored one: the profile keeps "ada" and its creation
  // time.
  LocalGameServices services(db, clock, "someone else", false);
  ASSERT_EQ(SetUpAndSignIn(services), true);
  EXPECT_EQ(services.SignedInPlayer().name, "ada");
  EXPECT_EQ(services.SignedInPlayer().created, kNow);

  constexpr uint64_t kMinute = 60 * LocalClock::kTicksPerSecond;
  std::vector<LeaderboardRow> rows;
  services.LoadScores(kHits, 10, rows);
  const LeaderboardRow expected[] = {
      // Of the two 31s the earlier one ranks first, and is the player's best.
      {.rank = 1, .score = 31, .date = kNow + kMinute, .own = true},
      {.rank = 2, .score = 31, .date = kNow + 3 * kMinute},
      {.rank = 3, .score = 12, .date = kNow + 2 * kMinute},
      {.rank = 4, .score = 7, .date = kNow},
      {.rank = 5, .score = 0, .date = kNow + 4 * kMinute},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].rank, expected[i].rank);
    EXPECT_EQ(rows[i].score, expected[i].score);
    EXPECT_EQ(rows[i].date, expected[i].date);
    EXPECT_EQ(rows[i].own, expected[i].own);
  }
  EXPECT_EQ(services.Leaderboards(), (std::vector<std::string>{kHits, "another board"}));

  services.ShowLeaderboard(kHits);
  EXPECT_EQ(services.OpenLeaderboard(), kHits);
  services.CloseLeaderboard();
  EXPECT_EQ(services.OpenLeaderboard(), "");
}

TEST(LocalGameServices, TheOwnRowFollowsTheTopRowsWhenItIsNotAmongThem) {
  ServicesDb db({});
  ScriptedClock clock(kNow);
  LocalGameServices services(db, clock, "ada", false);
  ASSERT_EQ(SetUpAndSignIn(services), true);
  // Scores of another profile on the same machine share the table.
  sqlite3_stmt* insert = db.Prepare(
      "INSERT INTO scores (leaderboard, player, score, date) VALUES (?1, 'other', ?2, 0);");
  // Three scores above the player's best of 20, so that best ranks fourth.
  for (const int score : {50, 40, 30}) {
    ServicesDb::BindText(insert, 1, kHits);
    sqlite3_bind_int(insert, 2, score);
    ASSERT_TRUE(db.Write(insert));
  }
  ASSERT_EQ(Report(services, 20), true);
  ASSERT_EQ(Report(services, 10), true);

  std::vector<LeaderboardRow> rows;
  // A limit of 2 gives three rows: 50 and 40, then the own best with its true rank 4, past the 30
  // that is left out.
  services.LoadScores(kHits, 2, rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].score, 50);
  EXPECT_EQ(rows[1].score, 40);
  EXPECT_FALSE(rows[0].own || rows[1].own);
  EXPECT_EQ(rows[2].rank, 4);
  EXPECT_EQ(rows[2].score, 20);
  EXPECT_TRUE(rows[2].own);

  // With room for four, the own best is already among the top rows and must not be added again;
  // the 10 falls outside the limit.
  services.LoadScores(kHits, 4, rows);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[3].own);
}

}  // namespace
}  // namespace plk
