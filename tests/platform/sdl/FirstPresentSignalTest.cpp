#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/FirstPresentSignal.h"

namespace plk {
namespace {

// A pipe whose write end is handed to the signal; reads what reached the other end.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    if (ends[0] >= 0) close(ends[0]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  // Everything written until every write end is closed.
  std::string Drain() {
    std::string got;
    char buffer[16];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
      got.append(buffer, static_cast<size_t>(n));
    return got;
  }
  int ends[2] = {-1, -1};
};

TEST(FirstPresentSignal, ReadsOnlyAWholeNumberAsADescriptor) {
  const struct {
    const char* value;
    std::optional<int> descriptor;
  } cases[] = {{"3", 3},
               {"0", 0},
               {"1023", 1023},
               {"", std::nullopt},
               {"-1", std::nullopt},
               {"3x", std::nullopt},
               {" 3", std::nullopt},
               {"x", std::nullopt},
               {"99999999999", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(FirstPresentSignal::ParseDescriptor(c.value), c.descriptor) << '"' << c.value << '"';
}

TEST(FirstPresentSignal, WritesOneByteAtTheFirstFrameAndLetsGo) {
  Pipe pipe;
  FirstPresentSignal signal(pipe.ends[1]);
  ASSERT_TRUE(signal.Pending());
  signal.Presented();
  EXPECT_FALSE(signal.Pending());
  signal.Presented();
  signal.Presented();
  // The drain ends only once the write end was closed: the signal held it no longer.
  EXPECT_EQ(pipe.Drain().size(), 1u);
}

TEST(FirstPresentSignal, NeverShownClosesTheDescriptorWithoutAByte) {
  Pipe pipe;
  {
    FirstPresentSignal signal(pipe.ends[1]);
    FirstPresentSignal moved = std::move(signal);
    EXPECT_FALSE(signal.Pending());
    EXPECT_TRUE(moved.Pending());
  }
  EXPECT_EQ(pipe.Drain(), "");
}

// Only a pipe is taken from the environment, and only once: a standard stream or a file named
// there is left alone, since the signal would write into it and close it.
TEST(FirstPresentSignal, TakesOnlyAPipeFromTheEnvironmentAndOnlyOnce) {
  char path[] = "/tmp/plk-signal-XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  unlink(path);
  Pipe first, second;
  const struct {
    int descriptor;
    bool taken;
  } cases[] = {{STDOUT_FILENO, false},
               {STDERR_FILENO, false},
               {file, false},
               {first.ends[1], true},
               {second.ends[1], false}};
  for (const auto& c : cases) {
    ASSERT_EQ(setenv(FirstPresentSignal::kVariable, std::to_string(c.descriptor).c_str(), 1), 0);
    EXPECT_EQ(FirstPresentSignal::FromEnvironment().Pending(), c.taken) << c.descriptor;
  }
  unsetenv(FirstPresentSignal::kVariable);
  // The rejected ones are still open: nothing closed them.
  EXPECT_NE(fcntl(file, F_GETFD), -1);
  EXPECT_NE(fcntl(second.ends[1], F_GETFD), -1);
  close(file);
  close(second.ends[1]);
}

// A launcher that stopped listening must not end the program with SIGPIPE.
TEST(FirstPresentSignal, SurvivesALauncherThatHasGone) {
  Pipe pipe;
  FirstPresentSignal signal(pipe.ends[1]);
  close(pipe.ends[0]);
  pipe.ends[0] = -1;
  signal.Presented();
  EXPECT_FALSE(signal.Pending());
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

}  // namespace
}  // namespace plk
