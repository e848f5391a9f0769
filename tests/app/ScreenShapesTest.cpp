#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
    out.emplace_back(section.substr(at + 1, nameEnd - at - 1),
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

struct Shape {
  int width, height;
};

// Moments of a first launch that show each screen: the menu with the settings fan open, the shop,
// the run after its first landing, and game over (the run of the end-to-end tests, which dies by 12.9 s).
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
     "1.0 press ShopButton\n",
     "2.4",
     {"ShopBackButton", "ShopTitle", "ShopLevelText", "ShopDiamondsText"},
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
    WriteText(dir / "script.txt", moment.script);
    const Outcome run = RunPlinkora({"--headless", "--ads", "none", "--size", size, "--seed", "1",
                                     "--seconds", moment.seconds, "--data-dir", dir / "data",
                                     "--script", dir / "script.txt", "--dump-state",
                                     dir / "state.json"},
                                    dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string json = ReadText(dir / "state.json");
    const std::map<std::string, Rect> rects = Rects(json);
    const std::vector<std::string> controls = Controls(json);
    std::vector<std::pair<std::string, Rect>> shown;
    for (const auto& [name, rect] : rects)
      if (!Waiting(rect, moment.waiting, shape.width) && !EmptyLabel(json, name))
        shown.emplace_back(name, rect);
    for (const auto& [name, rect] : shown)
      EXPECT_TRUE(rect.Inside(shape.width, shape.height))
          << name << " at " << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h;
    const auto isControl = [&controls](const std::string& name) {
      return std::find(controls.begin(), controls.end(), name) != controls.end();
    };
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const auto& [a, ra] = shown[i];
        const auto& [b, rb] = shown[j];
        // A label on a control lies wholly within it; two controls never share pixels.
        const bool nested = !(isControl(a) && isControl(b)) && (ra.Contains(rb) || rb.Contains(ra));
        EXPECT_FALSE(ra.Overlaps(rb) && !nested) << a << " and " << b;
      }
    for (const char* name : moment.shows) EXPECT_TRUE(rects.count(name)) << name;
    // No text is set too small to read, however small the screen.
    const auto sizes = Members(Section(json, "textPixels"));
    for (const auto& [label, pixels] : sizes) EXPECT_GE(std::atoi(pixels.c_str()), 12) << label;
    EXPECT_GT(sizes.size(), 3u);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenShapes,
                         ::testing::Values(Shape{320, 480}, Shape{540, 1170}, Shape{900, 700},
                                           Shape{1280, 1400}, Shape{1920, 1080},
                                           Shape{3840, 2160}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                           return std::to_string(shape.param.width) + "x" +
                                  std::to_string(shape.param.height);
                         });

}  // namespace
}  // namespace plk
