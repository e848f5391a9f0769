#pragma once
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/TempDir.h"

namespace plk::testing_support {

// A stand-in for xdg-open in `dir` that writes each argument it was given on a line of its own
// to <dir>/fake-open.args.
inline std::filesystem::path FakeOpener(const TempDir& dir) {
  const std::filesystem::path script = dir / "fake-open";
  WriteText(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

// The file's text once the program started in the background has written it (waits up to 5 s).
inline std::string WaitForText(const std::filesystem::path& file) {
  for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return ReadText(file);
}

}  // namespace plk::testing_support
