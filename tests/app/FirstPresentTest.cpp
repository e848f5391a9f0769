/*
 * Checks that the game, started in a window, writes one byte to a pipe whose descriptor number it
 * gets through the environment, however many frames it shows. The pipe's write end is inherited by
 * the game, and the test reads the other end after the run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/FirstPresentSignal.h"
#include "tests/app/RunProgram.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

using testing_support::Outcome;
using testing_support::RunPlinkoraIn;
using testing_support::TempDir;

// A short window start with `variable` ("NAME=value") added to the environment.
Outcome StartWith(const std::string& variable, const TempDir& dir) {
  std::vector<char*> environment;
  for (char** e = environ; *e; ++e) environment.push_back(*e);
  // The list holds bare pointers, so this writable copy must live until the run returns.
  std::string entry = variable;
  environment.push_back(entry.data());
  environment.push_back(nullptr);
  return RunPlinkoraIn(environment.data(),
                       {"--ads", "none", "--size", "270x585", "--frames", "3", "--data-dir",
                        dir / "data", "--cache-dir", dir / "cache"},
                       dir);
}

// Reads until end of file, which comes only when every write end is closed; before that, it would
// block.
std::string Drain(int descriptor) {
  std::string got;
  char buffer[16];
  for (ssize_t n; (n = read(descriptor, buffer, sizeof buffer)) > 0;)
    got.append(buffer, static_cast<size_t>(n));
  return got;
}

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

TEST(FirstPresent, AWindowStartSignalsItsFirstFrameOnceToTheDescriptorNamed) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (the test script runs under xvfb-run)";
  const TempDir dir;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);  // only the write end goes to the game
  const Outcome run =
      StartWith(std::string(FirstPresentSignal::kVariable) + "=" + std::to_string(ends[1]), dir);
  // The test's own write end must go first, or Drain would wait forever.
  close(ends[1]);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Drain(ends[0]).size(), 1u) << "three frames shown, one signal";
  close(ends[0]);
}

}  // namespace
}  // namespace plk
