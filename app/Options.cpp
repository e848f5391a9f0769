/*
 * Turns the arguments and a few environment variables into one checked Options, or into a single
 * line of error text. Each option is a row in a table, holding its name, whether it takes a value,
 * and a function that checks the value and stores it. Parse walks the arguments once, finds the
 * row, works out where the value is and calls that function, stopping at the first error. Only
 * after the last argument does it check options against each other, read the environment settings
 * and fill in folders that were not given, so the order of options does not affect those steps.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <type_traits>

#include "app/DecimalText.h"
#include "app/QuotedText.h"
#include "platform/services/DesktopLinks.h"
#include "platform/services/FallbackAdNetwork.h"
#include "platform/services/LocalClock.h"
#include "platform/services/PrimaryAdNetwork.h"
#include "platform/services/ServiceSettings.h"

namespace plk {
namespace {

// Largest accepted width or height for --size, itself included.
constexpr int kMaxScreenSide = 16384;

// Succeeds only when the whole text is one number. `out` may be changed even on failure: for "12x"
// it becomes 12 before the false is returned. Callers therefore parse into a local and copy it to
// the options once every check has passed.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return DecimalText::Read(text, out);
  } else {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The error code catches text with no leading digits and values too big for T, such as
    // 18446744073709551616 for a uint64_t; the pointer test catches anything left over after the
    // digits.
    return ec == std::errc() && ptr == end;
  }
}

bool ParseSeconds(std::string_view text, double& out) {
  return ParseNumber(text, out) && std::isfinite(out) && out >= 0.0;
}

// Each returns what was expected when the value is not acceptable, or null.
using Apply = const char* (*)(Options&, std::string_view);

// `apply` gets an empty value when `takesValue` is false. `valueOptional` matters only together
// with `takesValue`.
struct OptionSpec {
  std::string_view name;
  bool takesValue;
  Apply apply;
  bool valueOptional = false;  // with no value given, `apply` gets an empty one
};

// For "540x1170" the x is at 3, so the width is read from "540" and the height from "1170". A
// second x, as in "5x6x7", stays in the height's text and makes it fail.
const char* ApplySize(Options& o, std::string_view v) {
  const size_t x = v.find_first_of("xX");
  ScreenSize s;
  // The npos test has to come first. For a plain "540", substr(0, npos) is the whole text and npos
  // + 1 wraps to 0, so both sides would read 540 and the size would pass as 540x540.
  if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), s.width) ||
      !ParseNumber(v.substr(x + 1), s.height) || s.width < 1 || s.height < 1 ||
      s.width > kMaxScreenSide || s.height > kMaxScreenSide)
    return "WIDTHxHEIGHT in pixels, such as 540x1170";
  o.size = s;
  return nullptr;
}

// Checks only that there is some text; whether the path exists is not looked at here. An empty
// path in the options means "not given", so an explicit "--data-dir=" is refused rather than
// quietly becoming the default.
const char* ApplyPath(std::filesystem::path& field, std::string_view v) {
  if (v.empty()) return "a path";
  field = std::filesystem::path(v);
  return nullptr;
}

// Names must be unique and include the dashes, since they are compared whole. The lambdas capture
// nothing, which lets them convert to the plain function pointer, and those that return nullptr on
// one path and text on another need the written return type.
const OptionSpec kSpecs[] = {
    {"--size", true, ApplySize},
    {"--fullscreen", false,
     [](Options& o, std::string_view) -> const char* {
       o.fullscreen = true;
       return nullptr;
     }},
    {"--data-dir", true, [](Options& o, std::string_view v) { return ApplyPath(o.dataDir, v); }},
    {"--cache-dir", true, [](Options& o, std::string_view v) { return ApplyPath(o.cacheDir, v); }},
    {"--headless", false,
     [](Options& o, std::string_view) -> const char* {
       o.headless = true;
       return nullptr;
     }},
    {"--dt", true,
     [](Options& o, std::string_view v) -> const char* {
       double dt = 0.0;
       // Both ends of the range are accepted. The message spells the limits out, so it has to
       // change along with the constants.
       if (!ParseSeconds(v, dt) || dt < Options::kMinFrameTime || dt > Options::kMaxFrameTime)
         return "a frame time in seconds, from 0.0001 to 1";
       o.frameTime = dt;
       return nullptr;
     }},
    {"--frames", true,
     [](Options& o, std::string_view v) -> const char* {
       uint64_t n = 0;
       // 0 is accepted and stored, which is different from the option being absent; --runs below
       // refuses 0.
       if (!ParseNumber(v, n)) return "a whole number of frames";
       o.frames = n;
       return nullptr;
     }},
    {"--seconds", true,
     [](Options& o, std::string_view v) -> const char* {
       double s = 0.0;
       if (!ParseSeconds(v, s)) return "a number of seconds, 0 or more";
       o.seconds = s;
       return nullptr;
     }},
    {"--seed", true,
     [](Options& o, std::string_view v) -> const char* {
       uint64_t seed = 0;
       if (!ParseNumber(v, seed)) return "a whole number from 0 to 18446744073709551615";
       o.seed = seed;
       return nullptr;
     }},
    {"--script", true, [](Options& o, std::string_view v) { return ApplyPath(o.scriptFile, v); }},
    {"--autoplay", true,
     [](Options& o, std::string_view v) -> const char* {
       // The value is empty both for a bare --autoplay and for "--autoplay=".
       if (!v.empty() && v != "human") return "human, or nothing for the perfect bot";
       o.autoplay = true;
       // Assigned in both cases, so a later plain --autoplay undoes an earlier "--autoplay human".
       o.autoplayHuman = v == "human";
       return nullptr;
     },
     true},
    {"--runs", true,
     [](Options& o, std::string_view v) -> const char* {
       uint64_t n = 0;
       if (!ParseNumber(v, n) || n == 0) return "a whole number of runs, 1 or more";
       o.runs = n;
       return nullptr;
     }},
    {"--ads", true,
     [](Options& o, std::string_view v) -> const char* {
       static constexpr struct {
         std::string_view name;
         AdsMode mode;
       } kModes[] = {{"ready", AdsMode::Ready},
                     {"primary", AdsMode::Primary},
                     {"fallback", AdsMode::Fallback},
                     {"none", AdsMode::None},
                     {"flaky", AdsMode::Flaky}};
       // The match is exact, so "Ready" with a capital is refused.
       for (const auto& m : kModes)
         if (m.name == v) {
           o.ads = m.mode;
           return nullptr;
         }
       return "ready, primary, fallback, none or flaky";
     }},
    {"--offline", false,
     [](Options& o, std::string_view) -> const char* {
       o.offline = true;
       return nullptr;
     }},
    {"--clock", true,
     [](Options& o, std::string_view v) -> const char* {
       uint64_t ticks = 0;
       if (!ParseNumber(v, ticks) || ticks > LocalClock::kMaxTicks)
         return "100 ns ticks since 1 January of year 1, from 0 to 3155378975999999999";
       o.clockTicks = ticks;
       return nullptr;
     }},
    {"--dump-state", true,
     [](Options& o, std::string_view v) { return ApplyPath(o.dumpStateFile, v); }},
    {"--screenshot", true,
     [](Options& o, std::string_view v) { return ApplyPath(o.screenshotFile, v); }},
    {"--list-controls", false,
     [](Options& o, std::string_view) -> const char* {
       o.listControls = true;
       return nullptr;
     }},
    {"--help", false,
     [](Options& o, std::string_view) -> const char* {
       o.help = true;
       return nullptr;
     }},
    {"--version", false,
     [](Options& o, std::string_view) -> const char* {
       o.version = true;
       return nullptr;
     }},
};

// $<xdgVar>/plinkora when it names an absolute folder (relative ones are ignored, as XDG asks),
// else $HOME/<fallback>/plinkora; empty when neither is usable.
std::filesystem::path DefaultFolder(const Options::Environment& env, const char* xdgVar,
                                    const char* fallback) {
  const char* xdg = env(xdgVar);
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "plinkora";
  const char* home = env("HOME");
  // `fallback` must be relative, because joining an absolute path would discard HOME. With
  // XDG_DATA_HOME set to "data" and HOME to "/home/u", the result is
  // /home/u/.local/share/plinkora.
  if (home && *home) return std::filesystem::path(home) / fallback / "plinkora";
  return {};
}

// The environment's value of `variable`, else `fallback`; false with `error` set when the value
// is not well formed (it is never passed on to a network).
bool ReadSetting(const Options::Environment& env, const char* variable, const char* fallback,
                 bool (*wellFormed)(std::string_view), const char* expected, std::string& out,
                 std::string& error) {
  const char* given = env(variable);
  // Only an unset variable takes the fallback; one that is set but empty is checked like any other
  // value. The text is copied into `out`, so the options do not depend on the environment's own
  // storage.
  out = given ? given : fallback;
  if (wellFormed(out)) return true;
  error = "bad value " + Quoted(out) + " for " + variable + ": expected " + expected;
  return false;
}

}  // namespace

const char* Options::SystemEnvironment(const char* name) { return std::getenv(name); }

Options::Parsed Options::Parse(std::span<const char* const> args, const Environment& env) {
  Parsed result;
  Options& o = result.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // An empty argument ends here too, while a lone "-" passes and is reported below as an unknown
    // option.
    if (!arg.starts_with("-")) {
      result.error = "unexpected argument " + Quoted(arg) + " (see --help)";
      return result;
    }
    // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b". Without one, `eq` is
    // npos and the name is the whole argument.
    const size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : kSpecs)
      if (s.name == name) spec = &s;
    if (!spec) {
      result.error = "unknown option " + Quoted(name) + " (see --help)";
      return result;
    }

    std::string_view value;
    if (eq != std::string_view::npos) {
      // "--headless=" is refused as well, since the '=' alone counts as giving a value.
      if (!spec->takesValue) {
        result.error = "option " + Quoted(name) + " takes no value";
        return result;
      }
      value = arg.substr(eq + 1);
    } else if (spec->takesValue) {
      // A following option is not taken as the value; --data-dir=--odd-name still works.
      if (i + 1 >= args.size() || std::string_view(args[i + 1]).starts_with("--")) {
        // With "--autoplay --headless" the value stays empty and --headless is handled on the next
        // turn of the loop. Only a double dash counts as an option here, so in "--seconds -1" the
        // -1 is taken as the value and refused by the range check.
        if (!spec->valueOptional) {
          result.error = "option " + Quoted(name) + " needs a value";
          return result;
        }
      } else {
        // Moves the loop's own index, so the value is not read again as an argument.
        value = args[++i];
      }
    }
    // An option given twice is applied twice, and the later value replaces the earlier one.
    if (const char* expected = spec->apply(o, value)) {
      result.error =
          "bad value " + Quoted(value) + " for " + std::string(name) + ": expected " + expected;
      return result;
    }
  }

  // Tests whether each was given, not its value, so "--frames 0 --seconds 0" is refused too.
  if (o.frames && o.seconds) {
    result.error = "options '--frames' and '--seconds' cannot be used together";
    return result;
  }
  // The || chain stops at the first bad setting, so `error` keeps that one's message. These checks
  // run for each command line that gets this far, --help and --version included.
  if (!ReadSetting(env, kAdSdkKeyVariable, kDefaultAdSdkKey, PrimaryAdNetwork::IsWellFormedSdkKey,
                   "86 letters, digits, '_' or '-'", o.adSdkKey, result.error) ||
      !ReadSetting(env, kAdStoreIdVariable, kDefaultAdStoreId,
                   FallbackAdNetwork::IsWellFormedGameId, "7 decimal digits", o.adStoreId,
                   result.error) ||
      !ReadSetting(env, kLeaderboardIdVariable, ServiceSettings::kDefaultLeaderboardId,
                   ServiceSettings::IsWellFormedLeaderboardId, "18 letters, digits, '_' or '-'",
                   o.leaderboardId, result.error) ||
      !ReadSetting(env, kStorePageVariable, ServiceSettings::kDefaultStorePage,
                   DesktopLinks::IsWebLink, "an http or https link", o.storePage, result.error) ||
      !ReadSetting(env, kStoreLinkVariable, ServiceSettings::kDefaultStoreLink,
                   DesktopLinks::IsWebLink, "an http or https link", o.storeLink, result.error))
    return result;
  // The environment is consulted only for a folder not given, so with both options present HOME is
  // not needed.
  if (o.dataDir.empty()) o.dataDir = DefaultFolder(env, "XDG_DATA_HOME", ".local/share");
  if (o.cacheDir.empty()) o.cacheDir = DefaultFolder(env, "XDG_CACHE_HOME", ".cache");
  if (o.dataDir.empty() || o.cacheDir.empty())
    result.error =
        "no home folder to keep data in (HOME is not set); give --data-dir and --cache-dir";
  return result;
}

// This text is written by hand, not built from kSpecs, so a new or changed option must be edited
// in both places. It is a raw string: line breaks and spacing print as they stand, and a closing
// parenthesis directly followed by a double quote would end it.
const char* Options::Usage() {
  return R"(Usage: plinkora [options]
  --size WxH         window or virtual screen size in pixels (window 540x1170, headless 1080x2340)
  --fullscreen       fill the screen
  --data-dir DIR     progress store folder (default $XDG_DATA_HOME/plinkora, else ~/.local/share/plinkora)
  --cache-dir DIR    cache folder (default $XDG_CACHE_HOME/plinkora, else ~/.cache/plinkora)
  --headless         no window and no audio device; virtual clock
  --dt S             fixed frame time in seconds (headless default 1/60)
  --frames N         stop after N frames (a normal quit)
  --seconds S        stop after S seconds of unscaled time (a normal quit); not with --frames
  --seed N           seed of the random source
  --script FILE      scripted input: one 'TIME VERB [ARGS]' a line, '#' starts a comment
                     verbs: tap, press NAME, back, focus lost, focus gained, quit, kill,
                     screenshot FILE, ad finish, ad skip, ad fail, clock SECONDS
  --autoplay [human] the built-in bot plays: perfectly, or as a person would (a reaction time
                     of about 0.25 s, taps a little off, only what is on screen seen)
  --runs N           stop once N runs have ended in game over (a normal quit)
  --ads MODE         which simulated ad networks have rewarded videos: ready (both), primary,
                     fallback, none, or flaky (loads fail at random, from the seed)
  --offline          game-services sign-in fails
  --dump-state FILE  write the state as JSON when the program ends
  --screenshot FILE  save the last frame as PNG
  --list-controls    print the name of every pressable control of the scene, one a line, and exit
  --clock TICKS      start the local clock at TICKS (100 ns since 1 January of year 1)
  --help             print this text and exit
  --version          print the version and exit
Keys in the window: a click, a touch or Space plays; Escape is the back key; F11 switches
fullscreen on and off.
Environment: PLINKORA_AD_SDK_KEY (86 letters, digits, '_' or '-') and PLINKORA_AD_STORE_ID
(7 digits) configure the ad networks; PLINKORA_LEADERBOARD_ID (18 letters, digits, '_' or '-'),
PLINKORA_STORE_PAGE (the link a good rating opens) and PLINKORA_STORE_LINK (the link a share
ends with; both http or https) configure the online services.
Exit status: 0 on a normal end, 1 when the run could not be carried out, 2 for a bad option or
script (nothing is written to the progress store then).
)";
}

}  // namespace plk
