#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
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

std::map<std::string, Rect> Rects(const std::string& json) {
  static const std::regex entry(
      R"re("([^"]+)":\s*\[\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+)\s*\])re");
  const std::string section = Section(json, "controls");
  std::map<std::string, Rect> out;
  for (std::sregex_iterator it(section.begin(), section.end(), entry), end; it != end; ++it)
    out[(*it)[1]] = {std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]),
                     std::stoi((*it)[5])};
  return out;
}

// Every pressable control of the dump.
std::vector<std::string> Controls(const std::string& json) {
  static const std::regex name(R"re("([^"]+)")re");
  const size_t at = json.find("\"activeControls\": [");
  const std::string list = json.substr(at, json.find(']', at) - at);
  std::vector<std::string> out;
  for (std::sregex_iterator it(list.begin(), list.end(), name), end; it != end; ++it)
    if ((*it)[1] != "activeControls") out.push_back((*it)[1]);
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
    static const std::regex pixels(R"re("([^"]+)":\s*(\d+))re");
    const std::string sizes = Section(json, "textPixels");
    int labels = 0;
    for (std::sregex_iterator it(sizes.begin(), sizes.end(), pixels), end; it != end; ++it, ++labels)
      EXPECT_GE(std::stoi((*it)[2]), 12) << (*it)[1];
    EXPECT_GT(labels, 3);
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
