// The folder order of game/ and platform/, checked on the real tree and on small fixture trees
// that break it, so the check is shown to catch what it must.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace plk {
namespace {

namespace fs = std::filesystem;

struct CheckResult {
  int exitCode = -1;
  std::string output;
};

// Runs the build's include check on `root`.
CheckResult RunCheck(const fs::path& root) {
  const std::string command = std::string("'") + PLK_CMAKE_COMMAND + "' -DROOT='" + root.string() +
                              "' -P '" + PLK_SOURCE_DIR + "/cmake/CheckLayering.cmake' 2>&1";
  CheckResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  // CMake wraps long error lines: fold them back so a report reads as one line.
  std::string folded;
  for (char c : result.output) {
    const bool space = c == '\n' || c == ' ';
    if (!(space && !folded.empty() && folded.back() == ' ')) folded.push_back(space ? ' ' : c);
  }
  result.output = std::move(folded);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(Layering, TheTreeKeepsTheFolderOrder) {
  const CheckResult r = RunCheck(PLK_SOURCE_DIR);
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

struct BrokenTree {
  const char* file;
  const char* text;
  const char* expected;  // in the report: the file, its line and what it included
};

class LayeringFixture : public ::testing::TestWithParam<BrokenTree> {};

TEST_P(LayeringFixture, AnIncludeAgainstTheOrderFailsNamingTheFile) {
  testing_support::TempDir tree;
  // A sound tree around the broken file: downward includes and one within a folder pass.
  Write(tree / "game/run/Hub.h", "#pragma once\n#include \"platform/engine/Scene.h\"\n");
  Write(tree / "game/player/Piece.h", "#pragma once\n#include \"game/run/Hub.h\"\n");
  Write(tree / "game/player/Piece.cpp", "#include \"game/player/Piece.h\"\n");
  Write(tree / "platform/ui/Label.h", "#pragma once\n#include \"platform/render/Texture.h\"\n");
  ASSERT_EQ(RunCheck(tree.Path()).exitCode, 0) << RunCheck(tree.Path()).output;

  Write(tree / GetParam().file, GetParam().text);
  const CheckResult r = RunCheck(tree.Path());
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find(GetParam().expected), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayeringFixture,
    ::testing::Values(
        BrokenTree{"game/course/Wall.cpp",
                   "#include \"game/run/Hub.h\"\n\n#include \"game/player/Piece.h\"\n",
                   "game/course/Wall.cpp:3: includes game/player/Piece.h"},
        BrokenTree{"game/run/Hub.cpp", "#include \"game/scene/GameScene.h\"\n",
                   "game/run/Hub.cpp:1: includes game/scene/GameScene.h"},
        BrokenTree{
            "platform/render/Draw.cpp", "#include \"game/run/Hub.h\"\n",
            "platform/render/Draw.cpp:1: includes game/run/Hub.h: platform/ may not use game/"},
        BrokenTree{"game/menus/Menu.h", "#include \"app/Options.h\"\n",
                   "game/menus/Menu.h:1: includes app/Options.h"},
        BrokenTree{"game/attic/Old.cpp", "int x;\n", "folder game/attic/ has no place"},
        BrokenTree{"platform/web/Motor.h", "#include \"platform/services/Vibration.h\"\n",
                   "platform/web/Motor.h:1: includes platform/services/Vibration.h, which is above "
                   "platform/web/ (platform/web/ may use: engine)"},
        BrokenTree{"platform/attic/Old.cpp", "int x;\n", "folder platform/attic/ has no place"},
        BrokenTree{"game/menus/Menu.cpp", "#include \"platform/sdl/SdlWindow.h\"\n",
                   "game/menus/Menu.cpp:1: includes platform/sdl/SdlWindow.h, a back end"},
        BrokenTree{"game/player/Buzz.cpp", "#include \"platform/services/VibrationDesktop.h\"\n",
                   "game/player/Buzz.cpp:1: includes platform/services/VibrationDesktop.h, a back "
                   "end"},
        BrokenTree{"game/player/Touch.cpp", "int x;\n\n#ifdef __EMSCRIPTEN__\nint y;\n#endif\n",
                   "game/player/Touch.cpp:3: game/ has no browser-only code"}));

}  // namespace
}  // namespace plk
