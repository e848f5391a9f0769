#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/app/RunProgram.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

namespace fs = std::filesystem;
using testing_support::Outcome;
using testing_support::ReadText;
using testing_support::RunPlinkora;
using testing_support::TempDir;
using testing_support::WriteText;

// A first launch played until the piece is thrown out of the view (by 12 s), the revive video
// taken and watched, then the revived piece thrown out again once the countdown is over; the run
// gained diamonds from perfect hits, and their doubling video is watched too.
constexpr const char* kReviveScript =
    "2.5 press PlayButton\n"
    "3.0 press HowToPlayCloseButton\n"
    "5.0 tap\n"
    "7.0 tap\n"
    "9.0 tap\n"
    "10.0 tap\n"
    "10.25 tap\n"
    "10.5 tap\n"
    "10.75 tap\n"
    "12.5 press ReviveVideoButton\n"
    "13.0 ad finish\n"
    "# the countdown holds taps back until 16.0\n"
    "15.0 tap\n"
    "17.0 tap\n"
    "17.25 tap\n"
    "17.5 tap\n"
    "17.75 tap\n"
    "20.0 press Earn2xVideoButton\n"
    "20.5 ad finish\n";

bool Has(const std::string& json, const std::string& text) {
  return json.find(text) != std::string::npos;
}

// The integer after the first `"key": ` of the dump; -1 when there is none.
int Int(const std::string& json, const std::string& key) {
  const std::string field = "\"" + key + "\": ";
  const size_t at = json.find(field);
  return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + field.size());
}

std::string DumpAfter(const TempDir& dir, const std::string& name, const char* ads,
                      const char* seconds) {
  const fs::path dump = dir / (name + ".json");
  const Outcome run =
      RunPlinkora({"--headless", "--ads", ads, "--seed", "1", "--seconds", seconds, "--data-dir",
                   dir / (name + "-data"), "--script", dir / "revive.txt", "--dump-state", dump},
                  dir);
  EXPECT_EQ(run.status, 0) << run.err;
  return ReadText(dump);
}

TEST(RewardsRun, AScriptRevivesThePieceOnceAndDoublesTheRunsDiamondsThroughEitherNetwork) {
  TempDir dir;
  WriteText(dir / "revive.txt", kReviveScript);
  for (const auto& [ads, network] : {std::pair{"ready", "primary"}, {"fallback", "fallback"}}) {
    SCOPED_TRACE(ads);
    const std::string offered = DumpAfter(dir, std::string(ads) + "-offered", ads, "12.4");
    for (const char* field :
         {"\"gameState\": \"Started\"", "\"player\": null",
          "\"activeControls\": [\n    \"ReviveVideoButton\",\n    \"ReviveCloseButton\"\n  ]"})
      EXPECT_TRUE(Has(offered, field)) << field << "\n" << offered;

    const std::string revived = DumpAfter(dir, std::string(ads) + "-revived", ads, "16.5");
    const std::string record = std::string("\"ads\": [\n    {\n      \"kind\": \"") +
                               (*network == 'p' ? "Revive" : "reviveVideoAd") +
                               "\",\n      \"network\": \"" + network +
                               "\",\n      \"result\": \"Finished\"\n    }\n  ]";
    for (const std::string& field :
         {std::string("\"gameState\": \"Started\""), std::string("\"clinging\": true"), record})
      EXPECT_TRUE(Has(revived, field)) << field << "\n" << revived;
    EXPECT_TRUE(Has(revived, "\"countdownTick\": 3")) << revived;

    const std::string over = DumpAfter(dir, std::string(ads) + "-over", ads, "20");
    for (const char* field :
         {"\"gameState\": \"Over\"", "\"player\": null", "\"death\": 2,", "\"Earn2xVideoButton\""})
      EXPECT_TRUE(Has(over, field)) << field << "\n" << over;
    // A fresh install's balance is the run's gain.
    const int gained = Int(over, "Diamond");
    EXPECT_GT(gained, 0) << over;
    EXPECT_EQ(Int(over, "diamondsCollectedInOneRun"), gained) << over;

    const std::string doubled = DumpAfter(dir, std::string(ads) + "-doubled", ads, "20.9");
    EXPECT_EQ(Int(doubled, "Diamond"), 2 * gained) << doubled;
    EXPECT_EQ(Int(doubled, "diamondsCollectedInOneRun"), gained) << doubled;
    // The burst offer shows too while a +20 video could make up its price: the primary network
    // has one ready by then; the fallback's next one loads until 0.5 s after the doubling video.
    const std::string burstOffer = *network == 'p' ? "    \"BurstModeButton\",\n" : "";
    EXPECT_TRUE(Has(doubled, "\"activeControls\": [\n    \"RestartButton\",\n" + burstOffer +
                                 "    \"ShareButton\"\n  ]"))
        << doubled;
  }
}

TEST(RewardsRun, WithNoVideosADeathEndsTheRunAtOnce) {
  TempDir dir;
  WriteText(dir / "revive.txt", kReviveScript);
  const std::string over = DumpAfter(dir, "none", "none", "12.4");
  for (const char* field :
       {"\"gameState\": \"Over\"", "\"ads\": []",
        "\"activeControls\": [\n    \"RestartButton\",\n    \"ShareButton\"\n  ]"})
    EXPECT_TRUE(Has(over, field)) << field << "\n" << over;
}

}  // namespace
}  // namespace plk
