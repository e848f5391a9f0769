#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/services/LocalGameServices.h"
#include "platform/services/ServicesDb.h"
#include "tests/support/ScriptedClock.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

constexpr const char* kHits = "CgkI0plinkoraHits0";

// The local game services on `db`, signed in as the game does at start.
struct SignedIn {
  explicit SignedIn(ServicesDb& db) : services(db, clock, "ada", false) {
    services.Initialise({});
    services.Activate();
    services.Authenticate([](bool) {});
    services.DeliverEvents();
  }
  void Report(int64_t score) {
    services.ReportScore(score, kHits, [](bool) {});
    services.DeliverEvents();
  }
  std::vector<int64_t> Scores() {
    std::vector<LeaderboardRow> rows;
    services.LoadScores(kHits, 10, rows);
    std::vector<int64_t> scores;
    for (const LeaderboardRow& row : rows) scores.push_back(row.score);
    return scores;
  }

  ScriptedClock clock{638'000'000'000'000'000};
  LocalGameServices services;
};

// A file that is no database is moved aside as it was, with one line on stderr; the fresh one in
// its place keeps what is written to it for the next launch.
TEST(ServicesDb, ADamagedFileIsMovedAsideAndTheFreshOneKeepsItsScores) {
  TempDir dir;
  std::string noise(8192, '\0');
  std::mt19937 random(7);
  for (char& c : noise) c = static_cast<char>(random());
  WriteText(dir / ServicesDb::kFileName, noise);

  testing::internal::CaptureStderr();
  {
    ServicesDb db(dir.Path());
    EXPECT_FALSE(db.InMemory());
    SignedIn(db).Report(23);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("was damaged"), std::string::npos) << err;
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    if (entry.path().filename().string().starts_with("services.sqlite3.corrupt-"))
      aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), noise);

  testing::internal::CaptureStderr();
  ServicesDb next(dir.Path());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(SignedIn(next).Scores(), std::vector<int64_t>{23});
}

}  // namespace
}  // namespace plk
