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

// The commits in a WAL file: frames whose header holds the database's size after them.
int WalCommits(const fs::path& wal) {
  const std::string log = ReadText(wal);
  const auto word = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(log[at + i]);
    return v;
  };
  if (log.size() < 32) return 0;
  const size_t frame = 24 + word(8);
  int commits = 0;
  for (size_t at = 32; at + frame <= log.size(); at += frame) commits += word(at + 4) != 0;
  return commits;
}

// A fresh file gets its whole schema in one commit: each commit is a copy to IndexedDB in the
// browser, and a kill between two would leave half a schema.
TEST(ServicesDb, AFreshFileTakesItsSchemaInOneCommit) {
  TempDir dir;
  ServicesDb db(dir.Path());
  ASSERT_FALSE(db.InMemory());
  EXPECT_EQ(WalCommits(dir / (std::string(ServicesDb::kFileName) + "-wal")), 1);
  EXPECT_EQ(SignedIn(db).Scores(), std::vector<int64_t>{});
}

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
