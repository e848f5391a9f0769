#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/PrefsStore.h"
#include "tests/app/DumpText.h"
#include "tests/app/RunProgram.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

namespace fs = std::filesystem;
using testing_support::Has;
using testing_support::Int;
using testing_support::Outcome;
using testing_support::ReadText;
using testing_support::RunPlinkora;
using testing_support::TempDir;
using testing_support::WriteText;

// A returning player's data folder holding `diamonds`: no launch delay, no how-to-play pause.
fs::path ReturningPlayer(const TempDir& dir, const std::string& name, int diamonds) {
  const fs::path data = dir / (name + "-data");
  PrefsStore store(data);
  store.SetInt("Diamond", diamonds);
  store.SetInt("TotalTimesGamePlayed", 3);
  store.SetInt("CanPlay", 1);
  return data;
}

// The dump after a headless run of `script` for `seconds` on the data folder `data`.
std::string DumpAfter(const TempDir& dir, const fs::path& data, const std::string& name,
                      const std::string& script, const char* seconds) {
  WriteText(dir / (name + ".txt"), script);
  const fs::path dump = dir / (name + ".json");
  const Outcome run =
      RunPlinkora({"--headless", "--ads", "none", "--seed", "1", "--seconds", seconds, "--data-dir",
                   data, "--script", dir / (name + ".txt"), "--dump-state", dump},
                  dir);
  EXPECT_EQ(run.status, 0) << run.err;
  return ReadText(dump);
}

TEST(ShopRun, AShapeBoughtInTheShopIsTheNextRunsPiece) {
  TempDir dir;
  const fs::path data = ReturningPlayer(dir, "shop", 20);
  const std::string json = DumpAfter(dir, data, "shop",
                                     "0.5 press ShopButton\n"
                                     "1.5 press ShopItemTriangle\n"
                                     "2.0 press SureYesButton\n"
                                     "2.5 press ShopBackButton\n"
                                     "3.5 press PlayButton\n",
                                     "4.5");
  for (const char* field : {"\"Triangle\": 1", "\"Equip\": 2", "\"Diamond\": 0",
                            "\"equipped\": \"Triangle\"", "\"gameState\": \"Started\""})
    EXPECT_TRUE(Has(json, field)) << field << "\n" << json;
}

TEST(BurstRun, ABurstBoughtAtGameOverSmashesThroughTheNextRunsCourse) {
  // A run thrown out of the view by quick taps, the burst bought on the game-over panel, a
  // restart and the next run. The burst ends about 15.5 s in and lets go of the piece, which then
  // falls like any untouched piece: the tap after it plays the run on.
  const std::string script =
      "0.5 press PlayButton\n"
      "2.0 tap\n2.25 tap\n2.5 tap\n2.75 tap\n3.0 tap\n3.25 tap\n"
      "6.0 press BurstModeButton\n"
      "6.5 press RestartButton\n"
      "7.5 press PlayButton\n"
      "15.7 tap\n";
  TempDir dir;
  const auto at = [&](const char* seconds) {
    return DumpAfter(dir, ReturningPlayer(dir, seconds, 20), seconds, script, seconds);
  };
  const std::string bought = at("6.2");
  EXPECT_TRUE(Has(bought, "\"BurstMode\": 1")) << bought;
  EXPECT_EQ(Int(bought, "Diamond"), 0) << bought;

  const std::string start = at("7.55");
  const std::string mid = at("10");
  const std::string after = at("17");
  EXPECT_TRUE(Has(mid, "\"gameState\": \"Started\"")) << mid;
  EXPECT_TRUE(Has(mid, "\"burstHit\"")) << mid;
  // The fragments in flight are live objects; once the burst is over they are all back in
  // their pools.
  EXPECT_GT(Int(mid, "objects"), Int(start, "objects") + 20) << mid;
  // The burst's hits raise the level into the trampoline band, whose rows carry more parts than
  // the box rows (ten trampolines of a mat and two legs against eight boxes on posts): ten more
  // here. One fractured object left behind would be a dozen fragments more.
  constexpr int kRowBandSlack = 12;
  EXPECT_LE(Int(after, "objects"), Int(start, "objects") + kRowBandSlack) << after;
  for (const char* field : {"\"BurstMode\": 0", "\"BurstModePlayed\": 1", "\"player\": {"})
    EXPECT_TRUE(Has(after, field)) << field << "\n" << after;
}

}  // namespace
}  // namespace plk
