#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/RgbImage.h"
#include "tests/app/DumpText.h"
#include "tests/app/RunProgram.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

namespace fs = std::filesystem;
using testing_support::ExecSql;
using testing_support::Has;
using testing_support::Int;
using testing_support::Outcome;
using testing_support::ReadText;
using testing_support::RunPlinkora;
using testing_support::TempDir;
using testing_support::WriteText;

// One run from a fresh install: the launch delay, play, the first run's how-to-play panel, the
// piece's first landing and hops from wall to wall, the last one cut short by taps in quick
// succession that throw the piece out over the top of the view: game over.
constexpr const char* kRunScript =
    "2.5 press PlayButton\n"
    "3.0 press HowToPlayCloseButton\n"
    "5.0 tap\n"
    "7.0 tap\n"
    "9.0 tap\n"
    "# each tap throws the piece again, higher and higher\n"
    "10.0 tap\n"
    "10.25 tap\n"
    "10.5 tap\n"
    "10.75 tap\n";

// The dump after a headless run of `script` for `seconds`, from a fresh data folder in `dir`. No
// network has a video, so a death ends the run at once.
std::string DumpAfter(const TempDir& dir, const std::string& name, const std::string& script,
                      const char* seconds) {
  WriteText(dir / (name + ".txt"), script);
  const fs::path dump = dir / (name + ".json");
  const Outcome run =
      RunPlinkora({"--headless", "--ads", "none", "--seed", "1", "--seconds", seconds, "--data-dir",
                   dir / (name + "-data"), "--script", dir / (name + ".txt"), "--dump-state", dump},
                  dir);
  EXPECT_EQ(run.status, 0) << run.err;
  return ReadText(dump);
}

// Every count of the run's hits agrees: the manager's, the store's, the read-out's, the hit
// sounds and the vibrations (one per hit with vibration on).
void ExpectHitsAgree(const std::string& json, int hits) {
  EXPECT_EQ(Int(json, "hitsIn1Run"), hits) << json;
  EXPECT_EQ(Int(json, "TotalHits"), hits) << json;
  EXPECT_TRUE(Has(json, "\"HitsIn1RunText\": \"" + std::to_string(hits) + "\"")) << json;
  EXPECT_EQ(Int(json, "hit"), hits) << json;
  EXPECT_EQ(Int(json, "vibrations"), hits) << json;
}

TEST(GameRun, AScriptPlaysOneRunFromPlayToGameOverAndRestartsIntoTheMenu) {
  TempDir dir;
  const std::string flying = DumpAfter(dir, "flying", kRunScript, "9.9");
  EXPECT_TRUE(Has(flying, "\"gameState\": \"Started\"")) << flying;
  EXPECT_TRUE(Has(flying, "\"player\": {")) << flying;
  // Every tap reached the live piece, and its strikes scored.
  EXPECT_EQ(Int(flying, "tap"), 3) << flying;
  const int hits = Int(flying, "hitsIn1Run");
  EXPECT_GE(hits, 2) << flying;
  ExpectHitsAgree(flying, hits);

  const std::string over = DumpAfter(dir, "over", kRunScript, "13");
  for (const char* field :
       {"\"gameState\": \"Over\"", "\"player\": null", "\"GameOverTitle\": \"GAME OVER\"",
        "\"activeControls\": [\n    \"RestartButton\",\n    \"ShareButton\"\n  ]", "\"death\": 1,",
        "\"TotalTimesGamePlayed\": 1"})
    EXPECT_TRUE(Has(over, field)) << field << "\n" << over;
  ExpectHitsAgree(over, hits);

  const std::string restarted =
      DumpAfter(dir, "restarted", std::string(kRunScript) + "13.0 press RestartButton\n", "14");
  for (const char* field :
       {"\"gameState\": \"NotStarted\"", "\"hitsIn1Run\": 0,", "\"player\": null",
        "\"TotalTimesGamePlayed\": 2", "\"Title\": \"PLINKORA\"", "    \"PlayButton\",\n"})
    EXPECT_TRUE(Has(restarted, field)) << field << "\n" << restarted;
  EXPECT_EQ(Int(restarted, "TotalHits"), hits);
  EXPECT_FALSE(Has(restarted, "\"GameOverTitle\"")) << restarted;
}

// --runs ends the program as a normal quit once that many runs have reached game over, long
// before its seconds are up; the dump shows the run over.
TEST(GameRun, RunsEndTheProgramOnceThatManyRunsAreOver) {
  TempDir dir;
  WriteText(dir / "run.txt", kRunScript);
  const Outcome run = RunPlinkora(
      {"--headless", "--ads", "none", "--seed", "1", "--seconds", "60", "--runs", "1", "--data-dir",
       dir / "data", "--script", dir / "run.txt", "--dump-state", dir / "run.json"},
      dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string dump = ReadText(dir / "run.json");
  EXPECT_TRUE(Has(dump, "\"gameState\": \"Over\"")) << dump;
  EXPECT_LT(Int(dump, "frame"), 13 * 60) << dump;
}

TEST(GameRun, ListControlsNamesEveryControlOnce) {
  TempDir dir;
  const Outcome run = RunPlinkora({"--list-controls", "--data-dir", dir / "data"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(dir / "data")) << "listing touches no store";
  std::vector<std::string> names;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) names.push_back(line);
  for (const char* name : {"PlayButton", "HowToPlayCloseButton", "RestartButton", "SettingsButton",
                           "SoundButton", "VibrateButton", "ShopButton", "ShopBackButton"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  for (const std::string& name : names)
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
}

// --- Screenshots -------------------------------------------------------------------------------

struct Rgb {
  int r, g, b;
};
Rgb At(const RgbImage& image, int x, int y) {
  const uint8_t* p = image.At(x, y);
  return {p[0], p[1], p[2]};
}
int Count(const RgbImage& image, int x0, int y0, int x1, int y1,
          const std::function<bool(Rgb)>& match) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += match(At(image, x, y)) ? 1 : 0;
  return n;
}
bool White(Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }
// The piece's warm yellow, and the accent of the restart control.
bool Yellow(Rgb c) { return c.r > 190 && c.g > 150 && c.b < 100; }
// The walls' pale blocks, tinted by the sky they stand in (their caps take each level's colour).
bool Pale(Rgb c) {
  const int lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
  return lo > 110 && hi - lo < 50;
}
int Luma(Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The mean of every channel of every pixel, 0 to 255.
double Brightness(const RgbImage& image) {
  double sum = 0.0;
  for (const uint8_t v : image.pixels) sum += v;
  return image.pixels.empty() ? 0.0 : sum / static_cast<double>(image.pixels.size());
}

TEST(GameRun, ARestartGoesDarkAndTheNewMenuComesUpOutOfTheFade) {
  TempDir dir;
  const auto shot = [&dir](const char* name) {
    return (dir / (std::string(name) + ".png")).string();
  };
  // At 60 Hz the restart is pressed in the frame that starts at 13.0 s, the reload follows that
  // frame, and the fade has cleared 0.3 s into the new scene.
  WriteText(dir / "restart.txt", std::string(kRunScript) + "12.9 screenshot " + shot("over") +
                                     "\n13.0 press RestartButton\n13.0 screenshot " +
                                     shot("pressed") + "\n13.1 screenshot " + shot("fading") +
                                     "\n13.5 screenshot " + shot("menu") + "\n");
  // A quarter of the reference screen keeps the drawing quick and the layout the same.
  const Outcome run = RunPlinkora({"--headless", "--ads", "none", "--size", "270x585", "--seed",
                                   "1", "--seconds", "13.6", "--data-dir", dir / "data", "--script",
                                   dir / "restart.txt", "--dump-state", dir / "restart.json"},
                                  dir);
  if (Has(run.err, "no offscreen drawing")) GTEST_SKIP() << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(ReadText(dir / "restart.json"), "\"TotalTimesGamePlayed\": 2"));

  RgbImage over, pressed, fading, menu;
  std::string error;
  for (auto [image, name] : {std::pair{&over, "over"}, std::pair{&pressed, "pressed"},
                             std::pair{&fading, "fading"}, std::pair{&menu, "menu"}})
    ASSERT_TRUE(LoadPng(shot(name), *image, error)) << error;
  // The frame that asks for the reload goes dark over the game-over panel...
  EXPECT_LT(Brightness(pressed), 0.1 * Brightness(over));
  // ... and 0.1 s into the new scene the fade still covers most of it while the menu shows
  // through: the play control's yellow, dimmed.
  EXPECT_LT(Brightness(fading), 0.5 * Brightness(menu));
  const Rgb play = At(menu, 112, 282);
  const Rgb dimmed = At(fading, 112, 282);
  EXPECT_TRUE(Yellow(play));
  EXPECT_LT(dimmed.r, play.r / 2);
  EXPECT_GT(dimmed.r, dimmed.b + 10) << "the menu's play control under the fade";
}

// --- Around the runs: the gift, the rate prompt, sharing, the best score ------------------------

// One launch of the game on the player's data in `dir`, with `script` (may be empty) and further
// options; the dump it leaves.
std::string Launch(const TempDir& dir, const std::string& name, const std::string& script,
                   const char* seconds, std::vector<std::string> options = {}) {
  std::vector<std::string> args{
      "--headless",          "--seed",     "1",           "--seconds",   seconds,
      "--data-dir",          dir / "data", "--cache-dir", dir / "cache", "--dump-state",
      dir / (name + ".json")};
  if (!script.empty()) {
    WriteText(dir / (name + ".txt"), script);
    args.insert(args.end(), {"--script", dir / (name + ".txt")});
  }
  args.insert(args.end(), options.begin(), options.end());
  const Outcome run = RunPlinkora(args, dir);
  EXPECT_EQ(run.status, 0) << run.err;
  return ReadText(dir / (name + ".json"));
}

// The local clock of every launch below: a fixed day, so the waits are the script's alone.
constexpr uint64_t kDay0 = 639000000000000000ull;
constexpr uint64_t kTicksPerSecond = 10'000'000ull;

TEST(GameRun, SixHoursAfterTheFirstStartTheGiftPaysFortyAndASetBackClockPaysNothing) {
  TempDir dir;
  const std::string clock = std::to_string(kDay0);
  const std::string first = Launch(dir, "first", "", "0.5", {"--clock", clock});
  EXPECT_TRUE(Has(first, "\"notifications\": []")) << first;
  EXPECT_TRUE(Has(first, "\"GiftTimerText\": \"6 : 00 : 00\"")) << first;

  const std::string gift = Launch(dir, "gift",
                                  "0.5 clock 21601\n"
                                  "1.0 press GiftButton\n"
                                  "1.5 clock -86400\n",
                                  "2.5", {"--clock", clock});
  EXPECT_EQ(Int(gift, "Diamond"), 40) << gift;
  // Paid a second after the clock went six hours and a second on; the clock then set back a day
  // puts the last gift after it, so the wait starts again from the set-back clock, in that frame.
  const std::string field = "\"LastGiftReceived\": \"";
  const size_t at = gift.find(field);
  ASSERT_NE(at, std::string::npos) << gift;
  const uint64_t restarted = std::stoull(gift.substr(at + field.size()));
  const uint64_t setBack =
      kDay0 + 21602 * kTicksPerSecond + kTicksPerSecond / 2 - 86400 * kTicksPerSecond;
  EXPECT_GE(restarted, setBack) << gift;
  EXPECT_LT(restarted, setBack + kTicksPerSecond / 10) << gift;
  EXPECT_TRUE(Has(gift, "\"GiftReceivedPanelTitle\": \"+40 DIAMONDS\"")) << gift;
  EXPECT_FALSE(Has(gift, "\"GiftReadyText\"")) << gift;
  // A second after the set-back, the new wait runs down.
  EXPECT_TRUE(Has(gift, "\"GiftTimerText\": \"5 : 59 : 59\"")) << gift;

  // A start a day later finds the gift waiting and calls the player back a day after that.
  const std::string later = Launch(
      dir, "later", "", "0.5", {"--clock", std::to_string(kDay0 + 2 * 86400 * kTicksPerSecond)});
  EXPECT_TRUE(Has(later, "\"GiftReadyText\": \"FREE GIFT!\"")) << later;
  EXPECT_TRUE(Has(later, "\"title\": \"Free Gift Ready\"")) << later;
  EXPECT_TRUE(Has(
      later, "\"fireTime\": " + std::to_string(kDay0 + 3 * 86400 * kTicksPerSecond).substr(0, 12)))
      << later;
}

TEST(GameRun, TheNinthLaunchAsksForARatingAndFiveStarsOpenTheStorePage) {
  TempDir dir;
  for (int launch = 1; launch <= 8; ++launch) {
    const std::string json = Launch(dir, "launch", "", "0.1");
    EXPECT_FALSE(Has(json, "\"RateStar5\"")) << launch;
  }
  // The store page is the build's setting, here given through the environment.
  ::setenv("PLINKORA_STORE_PAGE", "https://example.org/rate-plinkora", 1);
  const std::string ninth = Launch(dir, "ninth", "0.2 press RateStar5\n", "0.3");
  ::unsetenv("PLINKORA_STORE_PAGE");
  EXPECT_EQ(Int(ninth, "GameRated"), 1) << ninth;
  EXPECT_TRUE(Has(ninth, "\"openedLinks\": [\n    \"https://example.org/rate-plinkora\"\n  ]"))
      << ninth;
  EXPECT_FALSE(Has(ninth, "\"RateStar5\"")) << "the panel hid itself";
}

TEST(GameRun, AfterARunTheShareControlWritesThePictureAndTheDumpHoldsTheText) {
  TempDir dir;
  const std::string json =
      Launch(dir, "share", std::string(kRunScript) + "13.0 press ShareButton\n", "13.5",
             {"--size", "270x585", "--ads", "none"});
  const std::string err = ReadText(dir / "stderr.txt");
  if (Has(err, "no offscreen drawing")) GTEST_SKIP() << err;
  const int hits = Int(json, "hitsIn1Run");
  ASSERT_GT(hits, 0) << json;
  EXPECT_TRUE(Has(json, "\"text\": \"OMG! i got " + std::to_string(hits) +
                            " hits in Plinkora! Can you beat my score? Try Now -> https://"))
      << json;
  EXPECT_TRUE(Has(json, "shared img.png")) << json;
  EXPECT_EQ(Int(json, "LocalHighScore"), hits) << json;
  EXPECT_TRUE(Has(json, "\"score\": " + std::to_string(hits))) << json;

  RgbImage picture;
  std::string error;
  ASSERT_TRUE(LoadPng((dir / "cache" / "shared img.png").string(), picture, error)) << error;
  // The whole screen, drawn at a quarter of the reference size to keep the test quick.
  EXPECT_EQ(picture.width, 270);
  EXPECT_EQ(picture.height, 585);
  // The share canvas, not the game-over panel: the restart control's yellow plate is not in the
  // picture, and the run's hits are, in the accent colour at the card's middle.
  EXPECT_LT(Count(picture, 75, 325, 195, 355, Yellow), 125);
  EXPECT_GT(Count(picture, 75, 262, 195, 312, Yellow), 125);
}

TEST(GameRun, OfflineTheLeaderboardButtonsStayHidden) {
  TempDir dir;
  Launch(dir, "online", "", "0.1");
  EXPECT_TRUE(Has(Launch(dir, "online-next", "", "0.1"), "\"LeaderboardButton\""));
  const std::vector<std::string> offline{"--offline"};
  Launch(dir, "offline", "", "0.1", offline);
  const std::string json = Launch(dir, "offline-next", "", "0.1", offline);
  EXPECT_EQ(Int(json, "LeaderboardEnabled"), 0) << json;
  EXPECT_FALSE(Has(json, "\"LeaderboardButton\"")) << json;
}

// --- In a window -------------------------------------------------------------------------------

TEST(GameRun, InAWindowTheScreenshotsShowTheRunAndThenTheGameOverPanel) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display (the test script runs under xvfb-run)";
  TempDir dir;
  const fs::path shot = dir / "run.png";
  const fs::path over = dir / "over.png";
  // The run's script with a screenshot between hops and one after the game is over.
  WriteText(dir / "window.txt",
            "2.5 press PlayButton\n3.0 press HowToPlayCloseButton\n5.0 tap\n7.0 tap\n"
            "8.9 screenshot " +
                shot.string() +
                "\n"
                "9.0 tap\n10.0 tap\n10.25 tap\n10.5 tap\n10.75 tap\n"
                "13 screenshot " +
                over.string() + "\n");
  // A fixed frame time plays the same run as headless.
  const Outcome run = RunPlinkora(
      {"--ads", "none", "--size", "540x1170", "--dt", "0.016666666666666666", "--seed", "1",
       "--seconds", "13.5", "--data-dir", dir / "data", "--script", dir / "window.txt"},
      dir);
  ASSERT_EQ(run.status, 0) << run.err;

  RgbImage image;
  std::string error;
  ASSERT_TRUE(LoadPng(shot.string(), image, error)) << error;
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 1170);
  // The layout is the 1080 x 2340 reference at half scale: canvas (x, y) is pixel
  // (270 + x / 2, 585 - y / 2). The sky, whatever the level's colour, is one colour along a
  // row and lightens toward the top.
  const Rgb sky = At(image, 520, 560);
  EXPECT_TRUE(Same(sky, At(image, 20, 560)));
  EXPECT_GT(Luma(At(image, 520, 2)), Luma(sky) + 10) << "the sky is one colour";
  EXPECT_GT(Luma(sky), Luma(At(image, 520, 640)));
  EXPECT_FALSE(Pale(sky) || Yellow(sky));
  // The course fills the lower part: the walls' blocks, and the piece clinging on one of them.
  EXPECT_GT(Count(image, 0, 650, 540, 1170, Pale), 20000);
  EXPECT_GT(Count(image, 0, 650, 540, 1170, Yellow), 1500);
  // Under "PERFECT", which may show at canvas y 220.
  EXPECT_EQ(Count(image, 0, 530, 540, 650, Pale), 0) << "no wall reaches the middle";
  // The run's hits in big white type at canvas (0, 560).
  EXPECT_GT(Count(image, 95, 250, 445, 360, White), 400);
  // The piece throws its shadow on the top it clings to: beside its foot, on the side away from
  // the light, the top is darker than the same top toward the light.
  int left = 540, right = 0, foot = 0;
  for (int y = 650; y < 1170; ++y)
    for (int x = 0; x < 540; ++x)
      if (Yellow(At(image, x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
        foot = std::max(foot, y);
      }
  ASSERT_GT(right, left) << "no piece in sight";
  int shade = 255, lit = 0;
  for (int y = foot - 8; y <= foot - 2; ++y) {
    for (int x = right - 8; x <= right + 12; ++x)
      if (!Yellow(At(image, x, y))) shade = std::min(shade, Luma(At(image, x, y)));
    for (int x = left - 40; x <= left - 10; ++x)
      if (!White(At(image, x, y))) lit = std::max(lit, Luma(At(image, x, y)));
  }
  EXPECT_LT(shade * 10, lit * 8) << "no shadow beside the piece";

  ASSERT_TRUE(LoadPng(over.string(), image, error)) << error;
  // The game-over card at canvas (0, -150), 860 x 900, with the run's score in big white type at
  // canvas (0, 20) and the restart plate at canvas (0, -350).
  const Rgb panel = At(image, 80, 840);
  EXPECT_LT(panel.r, 50);
  EXPECT_LT(panel.r, panel.b);
  EXPECT_TRUE(Yellow(At(image, 170, 760))) << "the restart control";
  EXPECT_GT(Count(image, 150, 525, 390, 625, White), 800) << "the score on the card";
  EXPECT_GT(Count(image, 95, 250, 445, 360, White), 400) << "the run's hits stay in view";
}

// A piece thrown twice from its first wall at level 10 flies out over the top of the view and
// bursts there: its shards rain back into view. Frames every 1/30 s through the death: in the first
// one that shows any of the game-over card, the shards are still in view, over a card that has
// only begun to come up from the bottom edge.
TEST(GameRun, InAWindowTheDeathsShardsAreInViewWhenTheGameOverCardFirstShows) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display (the test script runs under xvfb-run)";
  TempDir dir;
  const fs::path data = dir / "data";
  ASSERT_EQ(RunPlinkora({"--headless", "--frames", "1", "--data-dir", data}, dir).status, 0);
  ASSERT_TRUE(ExecSql(data / "prefs.sqlite3",
                      "INSERT OR REPLACE INTO prefs VALUES ('Level', 10), "
                      "('TotalTimesGamePlayed', 1), ('CanPlay', 1);"));
  constexpr int kShots = 24;
  std::string script = "1.0 press PlayButton\n3.0 tap\n3.5 tap\n";
  for (int i = 0; i < kShots; ++i)
    script += std::to_string(3.6 + i / 30.0) + " screenshot " +
              (dir / ("shot" + std::to_string(i) + ".png")).string() + "\n";
  WriteText(dir / "death.txt", script);
  const Outcome run =
      RunPlinkora({"--ads", "none", "--size", "540x1170", "--dt", "0.016666666666666666", "--seed",
                   "1", "--seconds", "4.5", "--data-dir", data, "--script", dir / "death.txt"},
                  dir);
  ASSERT_EQ(run.status, 0) << run.err;

  // The card's navy, and how far up from the bottom edge it shows.
  const auto navy = [](Rgb c) {
    return std::abs(c.r - 20) < 8 && std::abs(c.g - 26) < 8 && std::abs(c.b - 46) < 8;
  };
  int first = -1;
  RgbImage image;
  std::string error;
  for (int i = 0; i < kShots && first < 0; ++i) {
    ASSERT_TRUE(LoadPng((dir / ("shot" + std::to_string(i) + ".png")).string(), image, error))
        << error;
    if (Count(image, 0, 0, 540, 1170, navy) > 2000) first = i;
  }
  ASSERT_GT(first, 0) << "the card shows in the run's last frames, not before the death";
  SCOPED_TRACE(first);
  EXPECT_GT(Count(image, 0, 0, 540, 400, Yellow), 150) << "the shards in the top of the view";
  EXPECT_EQ(Count(image, 0, 0, 540, 700, navy), 0) << "the card has only begun to come up";
}

TEST(GameRun, EachLaunchInAWindowDrawsItsOwnSeedAndAGivenSeedOrHeadlessRunRepeats) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display (the test script runs under xvfb-run)";
  TempDir dir;
  const auto seedOf = [&dir](std::vector<std::string> args) {
    args.insert(args.end(),
                {"--frames", "2", "--data-dir", dir / "data", "--dump-state", dir / "out.json"});
    const Outcome run = RunPlinkora(args, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string json = ReadText(dir / "out.json");
    const size_t at = json.find("\"seed\": ");
    return at == std::string::npos ? std::string() : json.substr(at, json.find(',', at) - at);
  };
  const std::string first = seedOf({});
  EXPECT_NE(first, seedOf({})) << "two launches played the same course";
  EXPECT_EQ(seedOf({"--seed", "7"}), "\"seed\": 7");
  EXPECT_EQ(seedOf({"--headless"}), "\"seed\": 1");
}

}  // namespace
}  // namespace plk
