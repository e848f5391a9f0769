#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace plk {

// How the simulated ad networks behave (--ads).
enum class AdsMode : uint8_t {
  Ready,     // both networks have videos
  Primary,   // only the primary network has one
  Fallback,  // only the fallback network has one
  None,      // neither has
  Flaky,     // loads fail at random, from the seeded source
};

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};

// The program's command line, parsed and checked in full: a value that is present is valid.
struct Options {
  static constexpr ScreenSize kWindowSize{540, 1170};
  static constexpr ScreenSize kHeadlessSize{1080, 2340};
  static constexpr double kHeadlessFrameTime = 1.0 / 60.0;
  // --dt's range: a frame of 0.1 ms already runs 200 frames per physics step, and one of a
  // second is three times the longest the physics catches up in one frame.
  static constexpr double kMinFrameTime = 1e-4;
  static constexpr double kMaxFrameTime = 1.0;
  static constexpr const char* kAdSdkKeyVariable = "PLINKORA_AD_SDK_KEY";
  static constexpr const char* kAdStoreIdVariable = "PLINKORA_AD_STORE_ID";
  // The desktop build's own: the simulated networks accept any well-formed value.
  static constexpr const char* kDefaultAdSdkKey =
      "PtYgjmUhBel31iEl2hpChYgCfrL1spNxnyVmihA-2O76UMFxFkM-R5Kjp1vRt_1fjORS-6ilI8ihN5KXSc7Tvo";
  static constexpr const char* kDefaultAdStoreId = "4021987";
  static constexpr const char* kLeaderboardIdVariable = "PLINKORA_LEADERBOARD_ID";
  static constexpr const char* kStorePageVariable = "PLINKORA_STORE_PAGE";
  static constexpr const char* kStoreLinkVariable = "PLINKORA_STORE_LINK";

  std::optional<ScreenSize> size;
  bool fullscreen = false;
  std::filesystem::path dataDir;   // always set: given, or the XDG default
  std::filesystem::path cacheDir;  // always set: given, or the XDG default
  bool headless = false;
  std::optional<double> frameTime;  // --dt, seconds from kMinFrameTime to kMaxFrameTime
  std::optional<uint64_t> frames;   // --frames; never together with seconds
  std::optional<double> seconds;    // --seconds of unscaled time
  std::optional<uint64_t> seed;
  std::filesystem::path scriptFile;  // empty: no script
  bool autoplay = false;
  bool autoplayHuman = false;    // --autoplay human: the bot plays as a person would
  std::optional<uint64_t> runs;  // --runs: stop once this many runs have ended
  AdsMode ads = AdsMode::Ready;
  // The ad networks' configuration, from the environment (PLINKORA_AD_SDK_KEY,
  // PLINKORA_AD_STORE_ID) or the desktop build's defaults; always well formed.
  std::string adSdkKey;   // the primary network's SDK key: 86 of A-Z a-z 0-9 _ -
  std::string adStoreId;  // the fallback network's game identifier: 7 digits
  // The online services' settings, from the environment (PLINKORA_LEADERBOARD_ID,
  // PLINKORA_STORE_PAGE, PLINKORA_STORE_LINK) or the desktop build's defaults; always well formed.
  std::string leaderboardId;  // the hits leaderboard: 18 of A-Z a-z 0-9 _ -
  std::string storePage;      // the http(s) link a good rating opens
  std::string storeLink;      // the http(s) link a share's text ends with
  bool offline = false;
  std::optional<uint64_t> clockTicks;  // --clock: the local clock's start, 100 ns ticks
  std::filesystem::path dumpStateFile;
  std::filesystem::path screenshotFile;
  bool listControls = false;
  bool help = false;
  bool version = false;

  // The screen size in effect: given, or the mode's default.
  ScreenSize EffectiveSize() const { return size.value_or(headless ? kHeadlessSize : kWindowSize); }

  // Reads an environment variable; null when unset. Parse takes one so tests need not touch the
  // process's environment.
  using Environment = std::function<const char*(const char*)>;
  static const char* SystemEnvironment(const char* name);

  struct Parsed;
  // Parses the arguments after the program name. On an error, `error` holds one line naming the
  // option or value at fault and `options` is to be ignored.
  static Parsed Parse(std::span<const char* const> args,
                      const Environment& env = &Options::SystemEnvironment);

  // The --help text.
  static const char* Usage();
};

struct Options::Parsed {
  Options options;
  std::string error;
  bool Ok() const { return error.empty(); }
};

}  // namespace plk
