/*
 * Checks how a command line and a set of environment variables become either an Options value or a
 * one-line error. The tests go through the local Parse, which hands an argument list and an
 * environment lookup to Options::Parse; Env builds that lookup from a map, so each test decides
 * which variables are set. Most tests walk a table of cases and label each row with SCOPED_TRACE,
 * so a failure tells which row broke. Parsed options are also passed on to AdSimulationFor, to see
 * that the ad mode, seed and ids reach the simulated networks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/GameSystems.h"
#include "app/Options.h"
#include "platform/services/ServiceSettings.h"

namespace plk {
namespace {

// An environment with only the given variables.
Options::Environment Env(std::map<std::string, std::string> vars) {
  // The lambda owns the map, so a pointer from c_str() stays valid as long as the function object
  // it came from. A variable that is not in the map gives nullptr, as getenv does.
  return [vars = std::move(vars)](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

// A home folder is set by default because the data and cache folders are derived from it; without
// one even a bare command line is refused.
const Options::Environment kHome = Env({{"HOME", "/home/p"}});

// The list begins with the first real argument, not with a program name, so {} stands for a bare
// command line.
Options::Parsed Parse(const std::vector<const char*>& args,
                      const Options::Environment& env = kHome) {
  return Options::Parse(args, env);
}

TEST(Options, GoodCommandLines) {
  const struct {
    std::vector<const char*> args;
    // Called only after the row has parsed, so it may read the options without looking at the
    // error.
    std::function<void(const Options&)> check;
  } cases[] = {
      {{"--headless", "--frames", "120"},
       [](const Options& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_EQ(o.frames, 120u);
         // A limit that was not given stays unset instead of becoming 0; this matters because 0 is
         // itself an accepted frame count.
         EXPECT_FALSE(o.seconds);
       }},
      {{"--size", "1080x2340", "--fullscreen"},
       [](const Options& o) {
         EXPECT_EQ(o.size, (ScreenSize{1080, 2340}));
         EXPECT_TRUE(o.fullscreen);
       }},
      {{"--size=720X1280"},
       [](const Options& o) {
         // This row covers two spellings at once: the value may follow '=' instead of a space, and
         // the separator may be an upper-case X.
         EXPECT_EQ(o.size, (ScreenSize{720, 1280}));
       }},
      {{"--dt", "0.02", "--seconds", "2.5"},
       [](const Options& o) {
         // Exact equality is intended. The text and the literal round to the same double, while a
         // detour through float would give about 0.0199999996 and fail.
         EXPECT_EQ(o.frameTime, 0.02);
         EXPECT_EQ(o.seconds, 2.5);
       }},
      {{"--frames=0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0u); }},
      {{"--seed", "18446744073709551615"},
       [](const Options& o) { EXPECT_EQ(o.seed, 18446744073709551615u); }},
      {{"--ads", "flaky", "--offline", "--autoplay"},
       [](const Options& o) {
         EXPECT_EQ(o.ads, AdsMode::Flaky);
         EXPECT_TRUE(o.offline);
         EXPECT_TRUE(o.autoplay);
         // The value of --autoplay is optional. With nothing after it, autoplay is on and the
         // human variant stays off.
         EXPECT_FALSE(o.autoplayHuman);
         EXPECT_FALSE(o.runs);
       }},
      {{"--autoplay", "--seconds", "3"},
       [](const Options& o) {
         // The next argument starts with dashes, so it is read as an option of its own and not
         // taken as the value of --autoplay: seconds still becomes 3.
         EXPECT_TRUE(o.autoplay);
         EXPECT_FALSE(o.autoplayHuman);
         EXPECT_EQ(o.seconds, 3.0);
       }},
      {{"--autoplay", "human", "--runs", "2"},
       [](const Options& o) {
         // Giving the human variant also turns autoplay itself on, so code that only asks whether
         // the bot plays need not look at both flags.
         EXPECT_TRUE(o.autoplay);
         EXPECT_TRUE(o.autoplayHuman);
         EXPECT_EQ(o.runs, 2u);
       }},
      {{"--autoplay=human"}, [](const Options& o) { EXPECT_TRUE(o.autoplayHuman); }},
      {{"--ads", "fallback"}, [](const Options& o) { EXPECT_EQ(o.ads, AdsMode::Fallback); }},
      {{"--clock", "638400000000000000"},
       [](const Options& o) { EXPECT_EQ(o.clockTicks, 638400000000000000u); }},
      {{"--clock=3155378975999999999"},
       [](const Options& o) { EXPECT_EQ(o.clockTicks, 3155378975999999999u); }},
      {{"--clock", "0"}, [](const Options& o) { EXPECT_EQ(o.clockTicks, 0u); }},
      {{"--headless"}, [](const Options& o) { EXPECT_FALSE(o.clockTicks); }},
      {{"--data-dir", "d", "--cache-dir", "c", "--script", "s.txt", "--dump-state", "o.json",
        "--screenshot", "shot.png"},
       [](const Options& o) {
         EXPECT_EQ(o.dataDir, "d");
         EXPECT_EQ(o.cacheDir, "c");
         EXPECT_EQ(o.scriptFile, "s.txt");
         EXPECT_EQ(o.dumpStateFile, "o.json");
         EXPECT_EQ(o.screenshotFile, "shot.png");
       }},
      {{"--data-dir=--odd"}, [](const Options& o) { EXPECT_EQ(o.dataDir, "--odd"); }},
      {{"--list-controls", "--help", "--version"},
       [](const Options& o) {
         // None of these three ends the parsing early: --version is still read after --help.
         EXPECT_TRUE(o.listControls);
         EXPECT_TRUE(o.help);
         EXPECT_TRUE(o.version);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Options::Parsed parsed = Parse(c.args);
    // ASSERT leaves the whole test at the first row that fails to parse, since its options would
    // tell nothing; the EXPECTs inside the checks let later rows run.
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    // Calling an empty std::function throws, so a row may leave out its check and test only that
    // it parses.
    if (c.check) c.check(parsed.options);
  }
}

TEST(Options, SizeAndFoldersDefaultByModeAndEnvironment) {
  const Options::Parsed window = Parse({});
  ASSERT_TRUE(window.Ok());
  // No size was given, so EffectiveSize picks one by mode: a window gets 540x1170, exactly half of
  // the 1080x2340 of a headless run in each direction.
  EXPECT_EQ(window.options.EffectiveSize(), (ScreenSize{540, 1170}));
  EXPECT_EQ(window.options.ads, AdsMode::Ready);
  EXPECT_EQ(window.options.dataDir, "/home/p/.local/share/plinkora");
  EXPECT_EQ(window.options.cacheDir, "/home/p/.cache/plinkora");
  EXPECT_EQ(Parse({"--headless"}).options.EffectiveSize(), (ScreenSize{1080, 2340}));

  // An absolute XDG folder takes the place of the whole home-based path, and the program's own
  // folder name is added to it: /d becomes /d/plinkora.
  const Options::Parsed xdg =
      Parse({}, Env({{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c"}}));
  EXPECT_EQ(xdg.options.dataDir, "/d/plinkora");
  EXPECT_EQ(xdg.options.cacheDir, "/c/plinkora");

  // Relative XDG folders are not to be used; the home defaults apply.
  const Options::Parsed relative = Parse({}, Env({{"HOME", "/home/p"}, {"XDG_DATA_HOME", "rel"}}));
  EXPECT_EQ(relative.options.dataDir, "/home/p/.local/share/plinkora");

  // With no variables there is nothing to derive the folders from, and that is an error rather
  // than a fall back to the current folder. Naming both folders on the command line removes the
  // need for a home.
  EXPECT_FALSE(Parse({}, Env({})).Ok());
  EXPECT_TRUE(Parse({"--data-dir", "/d", "--cache-dir", "/c"}, Env({})).Ok());
}

// Each mode maps to one fill rule per network. The rows for primary and fallback are mirror
// images, so swapping the two networks by mistake would fail both.
TEST(Options, AdsModeChoosesWhichSimulatedNetworksHaveVideos) {
  const struct {
    const char* mode;
    AdsMode parsed;
    AdFill primary;
    AdFill fallback;
  } cases[] = {
      {"ready", AdsMode::Ready, AdFill::Always, AdFill::Always},
      {"primary", AdsMode::Primary, AdFill::Always, AdFill::Never},
      {"fallback", AdsMode::Fallback, AdFill::Never, AdFill::Always},
      {"none", AdsMode::None, AdFill::Never, AdFill::Never},
      {"flaky", AdsMode::Flaky, AdFill::Random, AdFill::Random},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // The seed is given in every row because the optional is dereferenced below, which needs a
    // value to be present.
    const Options::Parsed parsed = Parse({"--ads", c.mode, "--seed", "9"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.ads, c.parsed);
    const AdSimulation ads = AdSimulationFor(parsed.options, *parsed.options.seed);
    EXPECT_EQ(ads.primary, c.primary);
    EXPECT_EQ(ads.fallback, c.fallback);
    // The seed must arrive unchanged: it is 9 in the options and 9 in the simulation.
    EXPECT_EQ(ads.seed, 9u);
  }
  // Mode names are case-sensitive, unlike the X in a size.
  EXPECT_FALSE(Parse({"--ads", "Ready"}).Ok());
  EXPECT_FALSE(Parse({"--ads"}).Ok());
}

// A setting from the environment that is not well formed stops the program with one line naming
// the variable.
void ExpectSettingRefused(const char* variable, const std::string& value) {
  SCOPED_TRACE(value);
  // HOME is set so that missing folders cannot be the cause of the refusal; the setting under test
  // is the only thing left to object to.
  const Options::Parsed parsed = Parse({}, Env({{"HOME", "/h"}, {variable, value}}));
  ASSERT_FALSE(parsed.Ok());
  EXPECT_NE(parsed.error.find(variable), std::string::npos) << parsed.error;
  EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
}

TEST(Options, AdNetworkSettingsComeFromTheEnvironmentAndAreChecked) {
  const Options::Parsed defaults = Parse({});
  ASSERT_TRUE(defaults.Ok());
  EXPECT_EQ(defaults.options.adSdkKey, Options::kDefaultAdSdkKey);
  EXPECT_EQ(defaults.options.adStoreId, Options::kDefaultAdStoreId);
  // The defaults have the same lengths that a given value must have: 86 characters for the key and
  // 7 for the store id, as the refused rows below show.
  EXPECT_EQ(defaults.options.adSdkKey.size(), 86u);
  EXPECT_EQ(defaults.options.adStoreId.size(), 7u);

  const std::string key(86, 'k');
  const Options::Parsed given = Parse(
      {}, Env({{"HOME", "/h"}, {"PLINKORA_AD_SDK_KEY", key}, {"PLINKORA_AD_STORE_ID", "7654321"}}));
  ASSERT_TRUE(given.Ok()) << given.error;
  EXPECT_EQ(given.options.adSdkKey, key);
  EXPECT_EQ(given.options.adStoreId, "7654321");
  // The command line has no --seed, so the seed is passed in directly and the optional is not
  // touched.
  const AdSimulation ads = AdSimulationFor(given.options, 1);
  EXPECT_EQ(ads.sdkKey, key);
  EXPECT_EQ(ads.storeId, "7654321");

  // The rows miss by as little as possible: a key one character short, then one of the right
  // length (85 + 1 = 86) with a character that is not allowed; an id of six digits, one of eight,
  // and one of seven characters with a letter among them.
  const struct {
    const char* variable;
    std::string value;
  } bad[] = {
      {"PLINKORA_AD_SDK_KEY", std::string(85, 'k')},
      {"PLINKORA_AD_SDK_KEY", std::string(85, 'k') + "!"},
      {"PLINKORA_AD_STORE_ID", "123456"},
      {"PLINKORA_AD_STORE_ID", "12345678"},
      {"PLINKORA_AD_STORE_ID", "12345a7"},
  };
  for (const auto& c : bad) ExpectSettingRefused(c.variable, c.value);
}

TEST(Options, ServiceSettingsComeFromTheEnvironmentAndAreChecked) {
  const Options::Parsed defaults = Parse({});
  ASSERT_TRUE(defaults.Ok());
  EXPECT_EQ(defaults.options.leaderboardId.size(), 18u);
  EXPECT_EQ(defaults.options.storePage, ServiceSettings::kDefaultStorePage);
  EXPECT_EQ(defaults.options.storeLink, ServiceSettings::kDefaultStoreLink);

  // The id mixes letters, an underscore, a hyphen and digits, 10 + 2 + 6 = 18 characters, to show
  // that all of these are accepted. The two addresses show that both https and http are.
  const Options::Parsed given =
      Parse({}, Env({{"HOME", "/h"},
                     {"PLINKORA_LEADERBOARD_ID", "abcdefghij_-123456"},
                     {"PLINKORA_STORE_PAGE", "https://example.org/plinkora"},
                     {"PLINKORA_STORE_LINK", "http://example.org/get"}}));
  ASSERT_TRUE(given.Ok()) << given.error;
  EXPECT_EQ(given.options.leaderboardId, "abcdefghij_-123456");
  EXPECT_EQ(given.options.storePage, "https://example.org/plinkora");
  EXPECT_EQ(given.options.storeLink, "http://example.org/get");

  // An id of 17 characters is refused, and so is one of 18 ending in '!'. For the addresses, other
  // schemes and text that looks like an option are refused.
  const struct {
    const char* variable;
    const char* value;
  } bad[] = {
      {"PLINKORA_LEADERBOARD_ID", "abcdefghij_-12345"},
      {"PLINKORA_LEADERBOARD_ID", "abcdefghij_-12345!"},
      {"PLINKORA_STORE_PAGE", "file:///etc/passwd"},
      {"PLINKORA_STORE_PAGE", "--help"},
      {"PLINKORA_STORE_LINK", "javascript:alert(1)"},
      {"PLINKORA_STORE_LINK", ""},
  };
  for (const auto& c : bad) ExpectSettingRefused(c.variable, c.value);
}

// The table pins the edges of each range. The seed 18446744073709551616 is one more than 64 bits
// hold, and the clock value is one above the largest that GoodCommandLines accepts. A separate
// argument that looks like an option is not taken as a value, so --data-dir followed by --headless
// is an error, though --data-dir=--odd is allowed.
TEST(Options, EachBadCommandLineGivesOneLineNamingTheProblem) {
  const struct {
    std::vector<const char*> args;
    const char* named;  // must appear in the message
  } cases[] = {
      {{"--no-such-option"}, "'--no-such-option'"},
      {{"--headless", "--bogus=3"}, "'--bogus'"},
      {{"-h"}, "'-h'"},
      {{"stray"}, "'stray'"},
      {{"--dt"}, "'--dt' needs a value"},
      {{"--data-dir", "--headless"}, "'--data-dir' needs a value"},
      {{"--dt", "0"}, "'0' for --dt"},
      {{"--dt", "-0.5"}, "'-0.5' for --dt"},
      {{"--dt", "abc"}, "'abc' for --dt"},
      {{"--dt", "inf"}, "'inf' for --dt"},
      {{"--dt", "nan"}, "'nan' for --dt"},
      {{"--frames", "1.5"}, "'1.5' for --frames"},
      {{"--frames", "-3"}, "'-3' for --frames"},
      {{"--frames", "12abc"}, "'12abc' for --frames"},
      {{"--seconds", "-1"}, "'-1' for --seconds"},
      {{"--seed", "-1"}, "'-1' for --seed"},
      {{"--seed", "18446744073709551616"}, "'18446744073709551616' for --seed"},
      {{"--size", "100"}, "'100' for --size"},
      {{"--size", "0x100"}, "'0x100' for --size"},
      {{"--size", "100x"}, "'100x' for --size"},
      {{"--size", "99999x100"}, "'99999x100' for --size"},
      {{"--ads", "sometimes"}, "'sometimes' for --ads"},
      {{"--clock"}, "'--clock' needs a value"},
      {{"--clock", "-1"}, "'-1' for --clock"},
      {{"--clock", "1.5"}, "'1.5' for --clock"},
      {{"--clock", "3155378976000000000"}, "'3155378976000000000' for --clock"},
      {{"--data-dir="}, "'' for --data-dir"},
      {{"--headless=yes"}, "'--headless' takes no value"},
      {{"--autoplay", "expert"}, "'expert' for --autoplay"},
      {{"--runs", "0"}, "'0' for --runs"},
      {{"--runs"}, "'--runs' needs a value"},
      {{"--frames", "10", "--seconds", "1"}, "'--frames' and '--seconds'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Options::Parsed parsed = Parse(c.args);
    ASSERT_FALSE(parsed.Ok());
    // Only a fragment is compared, so the rest of the wording may change; the quotes in it make
    // sure that the exact argument is named.
    EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
}

}  // namespace
}  // namespace plk
