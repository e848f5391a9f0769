/*
 * Installs the built program into an empty temporary prefix and then inspects the tree left there.
 * The install command runs first, since every later check reads what it wrote. Those checks go
 * from the program and its loadable modules to the desktop entry, the licence and the icons, which
 * are decoded to compare their real pixel size with their folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "app/BackendModule.h"
#include "platform/audio/MixerAudioModule.h"
#include "platform/render/RgbImage.h"
#include "platform/services/DesktopNotifierModule.h"
#include "tests/app/RunProgram.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::TempDir;

TEST(Install, PlacesTheProgramItsDesktopEntryTheIconSetAndTheLicence) {
  TempDir dir;
  const fs::path prefix = dir / "prefix";
  // The single quotes keep a path with spaces as one shell argument; both output streams go to the
  // log, which is shown only on failure.
  const std::string command = std::string("'") + PLK_CMAKE_COMMAND + "' --install '" +
                              PLK_BINARY_DIR + "' --prefix '" + prefix.string() + "' > '" +
                              (dir / "install.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "install.log");

  const fs::path program = prefix / "bin" / "plinkora";
  ASSERT_TRUE(fs::exists(program));
  EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
  // The optional back ends, where the installed program looks for them.
  const fs::path modules = prefix / "bin" / BackendModule::kFolderFromProgram;
  for (const auto& [file, function] : {std::pair{BackendModule::kMixer, kOpenMixerAudio},
                                       std::pair{BackendModule::kNotifier, kNewDesktopNotifier}}) {
    std::string error;
    // Not fatal, so a missing mixer still lets the notifier be tried.
    EXPECT_NE(BackendModule::Find(modules, file, function, error), nullptr) << error;
  }
  const std::string entry = ReadText(prefix / "share" / "applications" / "plinkora.desktop");
  // The leading newline pins a key to the start of its line: "GenericName=Plinkora" would not
  // match "\nName=Plinkora\n". Categories has no closing newline, so more may follow Game.
  for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Plinkora\n",
                           "\nExec=plinkora\n", "\nIcon=plinkora\n", "\nCategories=Game;"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  EXPECT_NE(ReadText(prefix / "share" / "doc" / "plinkora" / "LICENSE")
                .find("Copyright (c) 2026 The Plinkora developers"),
            std::string::npos);
  for (const int size : {16, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    const std::string side = std::to_string(size);
    const fs::path icon =
        prefix / "share/icons/hicolor" / (side + "x" + side) / "apps" / "plinkora.png";
    RgbImage image;
    std::string error;
    // Fatal, as the size of an undecoded image means nothing; the remaining sizes are then
    // skipped.
    ASSERT_TRUE(LoadPng(icon.string(), image, error)) << error;
    EXPECT_EQ(image.width, size);
    EXPECT_EQ(image.height, size);
  }
}

}  // namespace
}  // namespace plk
