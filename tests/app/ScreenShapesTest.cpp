#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/PrefsStore.h"
#include "tests/app/RunProgram.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

using testing_support::Outcome;
using testing_support::ReadText;
using testing_support::RunPlinkora;
using testing_support::TempDir;
using testing_support::WriteText;

struct Rect {
  int x, y, w, h;
  bool Inside(int width, int height) const {
    return x >= 0 && y >= 0 && x + w <= width && y + h <= height;
  }
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  bool Contains(const Rect& o) const {
    return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
  }
};

// The members of one object of the dump, from its key to the object's closing brace.
std::string Section(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\": {");
  if (at == std::string::npos) return {};
  return json.substr(at, json.find('}', at) - at);
}

// The members of a section whose values hold no quotes (numbers, arrays of numbers): each name
// with its value's text.
std::vector<std::pair<std::string, std::string>> Members(const std::string& section) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t at = section.find('"', section.find('{'));
  while (at != std::string::npos) {
    const size_t nameEnd = section.find('"', at + 1);
    const size_t colon = section.find(':', nameEnd);
    if (nameEnd == std::string::npos || colon == std::string::npos) break;
    const size_t next = section.find('"', colon);
    out.emplace_back(
        section.substr(at + 1, nameEnd - at - 1),
        section.substr(colon + 1, next == std::string::npos ? next : next - colon - 1));
    at = next;
  }
  return out;
}

std::map<std::string, Rect> Rects(const std::string& json) {
  std::map<std::string, Rect> out;
  for (const auto& [name, value] : Members(Section(json, "controls"))) {
    Rect r{};
    if (std::sscanf(value.c_str(), " [ %d , %d , %d , %d ]", &r.x, &r.y, &r.w, &r.h) == 4)
      out[name] = r;
  }
  return out;
}

// Every pressable control of the dump: the quoted names of its list.
std::vector<std::string> Controls(const std::string& json) {
  const size_t at = json.find("\"activeControls\": [");
  const std::string list = json.substr(at + 1, json.find(']', at) - at - 1);
  std::vector<std::string> out;
  for (size_t open = list.find('"', list.find('[')); open != std::string::npos;) {
    const size_t close = list.find('"', open + 1);
    out.push_back(list.substr(open + 1, close - open - 1));
    open = list.find('"', close + 1);
  }
  return out;
}

bool EmptyLabel(const std::string& json, const std::string& name) {
  return Section(json, "labels").find("\"" + name + "\": \"\"") != std::string::npos;
}

// A label on a control lies wholly within it; otherwise no two of `shown` share pixels, and two
// controls never do.
void ExpectNoOverlaps(const std::vector<std::pair<std::string, Rect>>& shown,
                      const std::vector<std::string>& controls) {
  const auto isControl = [&controls](const std::string& name) {
    return std::find(controls.begin(), controls.end(), name) != controls.end();
  };
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const auto& [a, ra] = shown[i];
      const auto& [b, rb] = shown[j];
      const bool nested = !(isControl(a) && isControl(b)) && (ra.Contains(rb) || rb.Contains(ra));
      EXPECT_FALSE(ra.Overlaps(rb) && !nested) << a << " and " << b;
    }
}

// No label's text, as drawn, reaches past its box (1 pixel allowed for rounding) where the box is
// in view.
void ExpectTextInBoxes(const std::string& json, const std::map<std::string, Rect>& rects, int width,
                       int height) {
  const auto sizes = Members(Section(json, "textSizes"));
  EXPECT_GT(sizes.size(), 3u);
  for (const auto& [name, value] : sizes) {
    int w = 0, h = 0;
    const auto box = rects.find(name);
    if (std::sscanf(value.c_str(), " [ %d , %d ]", &w, &h) != 2 || box == rects.end() ||
        !box->second.Overlaps({0, 0, width, height}))
      continue;
    const Rect& r = box->second;
    EXPECT_TRUE(w <= r.w + 1 && h <= r.h + 1)
        << name << "'s text is " << w << "x" << h << " in a box of " << r.w << "x" << r.h;
  }
}

// The dump of a headless run of `script` for `seconds` on a screen of `size`, with its data folder
// in `dir`; empty when the run failed.
std::string DumpAfter(const TempDir& dir, const char* ads, const std::string& size,
                      const char* script, const char* seconds) {
  WriteText(dir / "script.txt", script);
  const Outcome run = RunPlinkora({"--headless", "--ads", ads, "--size", size, "--seed", "1",
                                   "--seconds", seconds, "--data-dir", dir / "data", "--script",
                                   dir / "script.txt", "--dump-state", dir / "state.json"},
                                  dir);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.status == 0 ? ReadText(dir / "state.json") : std::string();
}

struct Shape {
  int width, height;
};

// Moments of a first launch that show each screen: the menu with the settings fan open, the shop
// with its equip note (the circle pressed),
// the run after its first landing, and game over (the run of the end-to-end tests, which dies
// by 12.9 s).
struct Moment {
  const char* name;
  const char* script;
  const char* seconds;
  std::vector<const char*> shows;  // what must be among the rectangles
  bool waiting;                    // a panel waits wholly right of the screen
};
const Moment kMoments[] = {
    {"menu",
     "1.0 press SettingsButton\n",
     "2.4",
     {"PlayButton", "SettingsButton", "SoundButton", "VibrateButton", "ShopButton", "Title",
      "MenuLevelText", "MenuDiamondsText"},
     true},
    {"shop",
     "1.0 press ShopButton\n1.8 press ShopItemCircle\n",
     "2.4",
     {"ShopBackButton", "ShopTitle", "ShopLevelText", "ShopDiamondsText", "EquipSkinText"},
     true},
    {"run",
     "2.5 press PlayButton\n3.0 press HowToPlayCloseButton\n5.0 tap\n",
     "8.5",
     {"HitsIn1RunText", "LevelText", "DiamondsText"},
     false},
    {"over",
     "2.5 press PlayButton\n3.0 press HowToPlayCloseButton\n5.0 tap\n7.0 tap\n9.0 tap\n10.0 tap\n"
     "10.25 tap\n10.5 tap\n10.75 tap\n",
     "12.9",
     {"RestartButton", "GameOverTitle", "HitsIn1RunText"},
     false},
};

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

// The shop waits wholly right of the screen until the shop button slides it in, and the menu
// then waits there in its place.
bool Waiting(const Rect& r, bool waiting, int width) { return waiting && r.x >= width; }

TEST_P(ScreenShapes, EveryControlAndLabelIsOnScreenAndNoTwoOverlap) {
  const Shape shape = GetParam();
  const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
  for (const Moment& moment : kMoments) {
    SCOPED_TRACE(size + " " + moment.name);
    TempDir dir;
    const std::string json = DumpAfter(dir, "none", size, moment.script, moment.seconds);
    ASSERT_FALSE(json.empty());
    const std::map<std::string, Rect> rects = Rects(json);
    const std::vector<std::string> controls = Controls(json);
    std::vector<std::pair<std::string, Rect>> shown;
    for (const auto& [name, rect] : rects)
      if (!Waiting(rect, moment.waiting, shape.width) && !EmptyLabel(json, name))
        shown.emplace_back(name, rect);
    for (const auto& [name, rect] : shown)
      EXPECT_TRUE(rect.Inside(shape.width, shape.height))
          << name << " at " << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h;
    ExpectNoOverlaps(shown, controls);
    for (const char* name : moment.shows) EXPECT_TRUE(rects.count(name)) << name;
    // The top bar is balanced: the level as far from the left edge as the balance from the right.
    for (const std::string prefix : {"", "Menu", "Shop"}) {
      const auto level = rects.find(prefix + "LevelCaption");
      const auto balance = rects.find(prefix + "DiamondsText");
      if (level == rects.end() || balance == rects.end() ||
          Waiting(level->second, moment.waiting, shape.width))
        continue;
      const Rect& l = level->second;
      const Rect& b = balance->second;
      EXPECT_NEAR(l.x, shape.width - (b.x + b.w), 1) << prefix << " top bar";
    }
    // No text is set too small to read, however small the screen.
    const auto sizes = Members(Section(json, "textPixels"));
    for (const auto& [label, pixels] : sizes) EXPECT_GE(std::atoi(pixels.c_str()), 12) << label;
    EXPECT_GT(sizes.size(), 3u);
    ExpectTextInBoxes(json, rects, shape.width, shape.height);
  }
}

std::string ShapeName(const ::testing::TestParamInfo<Shape>& shape) {
  return std::to_string(shape.param.width) + "x" + std::to_string(shape.param.height);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenShapes,
                         ::testing::Values(Shape{320, 480}, Shape{540, 1170}, Shape{1080, 2340},
                                           Shape{900, 700}, Shape{1280, 1400}, Shape{1920, 1080},
                                           Shape{3840, 2160}),
                         ShapeName);

// Every modal panel, opened as a player opens it, with videos to watch unless told otherwise.
// `store` seeds the data folder (empty: a first launch); `own` are the prefixes of the names of
// the modal's rectangles, `controls` what it must show. A video's overlay says what it pays.
struct Modal {
  const char* name;
  const char* panel;  // its scrim is "<panel>Scrim"
  const char* script;
  const char* seconds;
  std::vector<std::pair<const char*, int>> store;
  std::vector<const char*> controls;
  std::vector<const char*> own;
  const char* reward = nullptr;
  const char* ads = "ready";
};
// A returning player with 20 diamonds, the rate prompt due at this load, or signed in to the
// game service at the last launch.
const std::vector<std::pair<const char*, int>> kReturning{
    {"Diamond", 20}, {"TotalTimesGamePlayed", 3}, {"CanPlay", 1}};
const std::vector<std::pair<const char*, int>> kRateDue{
    {"TimesGamePlayed", 8}, {"TotalTimesGamePlayed", 8}, {"CanPlay", 1}};
const std::vector<std::pair<const char*, int>> kSignedIn{
    {"LeaderboardEnabled", 1}, {"TotalTimesGamePlayed", 3}, {"CanPlay", 1}};
// A first run that dies by 11 s; the revive offer's close control shows 1.25 s after the death.
#define DEATH                                                                                   \
  "2.5 press PlayButton\n3.0 press HowToPlayCloseButton\n5.0 tap\n7.0 tap\n9.0 tap\n10.0 tap\n" \
  "10.25 tap\n10.5 tap\n10.75 tap\n"
#define GIFT_READY "1.0 clock 21600\n1.5 press GiftButton\n"
const Modal kModals[] = {
    {"shop-confirm",
     "PurchaseSurePanel",
     "0.5 press ShopButton\n1.5 press ShopItemSquare\n",
     "2.4",
     kReturning,
     {"SureYesButton", "SureNoButton"},
     {"PurchaseSurePanel", "SureYesButton", "SureNoButton"}},
    {"not-enough-diamonds",
     "NotEnoughDiamondPanel",
     "0.5 press ShopButton\n1.5 press ShopItemSquare\n",
     "2.4",
     {},
     {"ShopVideoButton", "ShopNoButton"},
     {"NotEnoughDiamondPanel", "DiamondsRequired", "ShopVideoButton", "ShopNoButton"}},
    // With no video to offer, the notice is closed by its OK.
    {"not-enough-diamonds-no-video",
     "NotEnoughDiamondPanel",
     "0.5 press ShopButton\n1.5 press ShopItemSquare\n",
     "2.4",
     {},
     {"NotEnoughDiamondOkButton"},
     {"NotEnoughDiamondPanel", "DiamondsRequired", "NotEnoughDiamondOk"},
     nullptr,
     "none"},
    {"not-enough-level",
     "NotEnoughLevelPanel",
     "0.5 press ShopButton\n1.5 press ShopItemPentagon\n",
     "2.4",
     {},
     {"NotEnoughLevelOkButton"},
     {"NotEnoughLevelPanel", "NotEnoughLevelOkButton"}},
    {"revive",
     "RevivePanel",
     DEATH,
     "12.5",
     {},
     {"ReviveVideoButton", "ReviveCloseButton"},
     {"Revive"}},
    {"revive-video",
     "AdVideo",
     DEATH "12.5 press ReviveVideoButton\n",
     "13.5",
     {},
     {"AdCloseButton"},
     {"Ad"},
     "Second chance"},
    {"earn-double",
     "Earn2xPanel",
     DEATH "12.5 press ReviveCloseButton\n",
     "14.5",
     {},
     {"Earn2xVideoButton", "Earn2xNoButton"},
     {"Earn2x"}},
    {"plus-video",
     "AdVideo",
     "1.0 press MenuPlusSign\n",
     "2.0",
     {},
     {"AdCloseButton"},
     {"Ad"},
     "+20 diamonds"},
    {"diamonds-received",
     "DiamondsReceivedPanel",
     "1.0 press MenuPlusSign\n2.0 ad finish\n",
     "2.5",
     {},
     {"DiamondsReceivedCloseButton"},
     {"DiamondsReceived"}},
    {"gift-received",
     "GiftReceivedPanel",
     GIFT_READY,
     "2.4",
     {},
     {"GiftReceivedCloseButton"},
     {"GiftReceived"}},
    {"gift-video",
     "AdVideo",
     GIFT_READY "2.0 press GiftReceivedCloseButton\n2.5 press GiftButton\n",
     "3.4",
     {},
     {"AdCloseButton"},
     {"Ad"},
     "Free gift"},
    {"rate",
     "RatePanel",
     "",
     "2.0",
     kRateDue,
     {"RateStar1", "RateStar2", "RateStar3", "RateStar4", "RateStar5", "RateLaterButton",
      "RateNeverButton"},
     {"RatePanel", "RateStar", "RateLater", "RateNever"}},
    {"leaderboard",
     "LeaderboardPanel",
     "0.5 press LeaderboardButton\n",
     "2.0",
     kSignedIn,
     {"LeaderboardCloseButton"},
     {"LeaderboardPanel", "LeaderboardTitle", "LeaderboardHeader", "LeaderboardRow",
      "LeaderboardEmpty", "LeaderboardClose"}},
    {"credits",
     "CreditsPanel",
     "1.0 press CreditsButton\n",
     "2.4",
     {},
     {"CreditsCloseButton"},
     {"CreditsPanel", "CreditsClose"}},
};
#undef DEATH
#undef GIFT_READY

// The text of every label of the dump: the second quoted string of each member of its section
// (a text's escaped quotes are skipped over).
std::vector<std::string> LabelTexts(const std::string& json) {
  const std::string section = Section(json, "labels");
  const auto closing = [&section](size_t open) {
    size_t at = open + 1;
    while (at < section.size() && section[at] != '"') at += section[at] == '\\' ? 2 : 1;
    return at;
  };
  std::vector<std::string> out;
  for (size_t name = section.find('"', section.find('{')); name != std::string::npos;) {
    const size_t text = section.find('"', closing(name) + 1);
    if (text == std::string::npos) break;
    const size_t end = closing(text);
    out.push_back(section.substr(text + 1, end - text - 1));
    name = section.find('"', end + 1);
  }
  return out;
}

// The menu's bottom row, when in view: the controls shown, evenly spaced, as far in from the left
// edge as from the right.
void ExpectEvenRow(const std::map<std::string, Rect>& rects, int width) {
  std::vector<int> centres;
  for (const char* name :
       {"SettingsButton", "CreditsButton", "LeaderboardButton", "RateButton", "ShopButton"})
    if (const auto it = rects.find(name); it != rects.end() && it->second.x < width)
      centres.push_back(it->second.x + it->second.w / 2);
  if (centres.size() < 2) return;
  for (size_t i = 2; i < centres.size(); ++i)
    EXPECT_NEAR(centres[i] - centres[i - 1], centres[1] - centres[0], 2) << "gap " << i;
  EXPECT_NEAR(centres.front(), width - centres.back(), 2);
}

class ModalShapes : public ::testing::TestWithParam<Shape> {};

// Each modal owns the screen: its scrim covers all of it, each of its controls is wholly on
// screen, none of its rectangles overlap, no text in view reaches past its box, and no label
// anywhere shows a reward's kind or a network's name.
TEST_P(ModalShapes, EachModalCoversTheScreenWithItsControlsOnIt) {
  const Shape shape = GetParam();
  const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
  for (const Modal& modal : kModals) {
    SCOPED_TRACE(size + " " + modal.name);
    TempDir dir;
    if (!modal.store.empty()) {
      PrefsStore store(dir / "data");
      for (const auto& [key, value] : modal.store) store.SetInt(key, value);
    }
    const std::string json = DumpAfter(dir, modal.ads, size, modal.script, modal.seconds);
    ASSERT_FALSE(json.empty());
    const std::map<std::string, Rect> rects = Rects(json);
    const std::string scrim = std::string(modal.panel) + "Scrim";
    ASSERT_TRUE(rects.count(scrim)) << scrim;
    EXPECT_TRUE(rects.at(scrim).Contains({0, 0, shape.width, shape.height}))
        << scrim << " at " << rects.at(scrim).x << "," << rects.at(scrim).y << " "
        << rects.at(scrim).w << "x" << rects.at(scrim).h;
    for (const char* name : modal.controls) EXPECT_TRUE(rects.count(name)) << name;
    std::vector<std::pair<std::string, Rect>> own;
    for (const auto& [name, rect] : rects) {
      const bool mine = std::any_of(modal.own.begin(), modal.own.end(),
                                    [&](const char* prefix) { return name.starts_with(prefix); });
      if (!mine || name == scrim || EmptyLabel(json, name)) continue;
      EXPECT_TRUE(rect.Inside(shape.width, shape.height))
          << name << " at " << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h;
      own.emplace_back(name, rect);
    }
    ExpectNoOverlaps(own, Controls(json));
    ExpectTextInBoxes(json, rects, shape.width, shape.height);
    ExpectEvenRow(rects, shape.width);
    const std::vector<std::string> texts = LabelTexts(json);
    for (const std::string& text : texts)
      for (const char* inner : {"Earn20", "Earn2x", "primary network", "fallback network"})
        EXPECT_EQ(text.find(inner), std::string::npos) << text;
    if (modal.reward) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), modal.reward), texts.end()) << modal.reward;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ModalShapes,
                         ::testing::Values(Shape{540, 1170}, Shape{1080, 2340}, Shape{1920, 1080},
                                           Shape{900, 700}, Shape{320, 480}),
                         ShapeName);

}  // namespace
}  // namespace plk
