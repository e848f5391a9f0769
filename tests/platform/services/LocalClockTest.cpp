#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "platform/engine/FrameClock.h"
#include "platform/services/DesktopClock.h"
#include "tests/support/ScriptedClock.h"

namespace plk {
namespace {

constexpr uint64_t kSecond = LocalClock::kTicksPerSecond;
// Ticks of 1 January 1970, 00:00.
constexpr uint64_t kUnixEpoch = 621'355'968'000'000'000;

TEST(LocalClock, DesktopClockRunsWithUnscaledTimeAndMovesBothWays) {
  FrameClock frames;
  const uint64_t start = kUnixEpoch + 1'700'000'000 * kSecond;
  DesktopClock clock(frames, start);
  EXPECT_EQ(clock.Now(), start);

  // A paused game (time scale 0) still lets the device's clock run.
  frames.SetTimeScale(0.0f);
  frames.BeginFrame(0.5f);
  frames.BeginFrame(0.5f);
  EXPECT_EQ(clock.Now(), start + kSecond);

  clock.Move(6 * 3600);
  EXPECT_EQ(clock.Now(), start + kSecond + 6 * 3600 * kSecond);
  clock.Move(-24 * 3600.0 - 0.25);
  EXPECT_EQ(clock.Now(), start + kSecond + 6 * 3600 * kSecond - 24 * 3600 * kSecond - kSecond / 4);
  frames.BeginFrame(0.25f);
  EXPECT_EQ(clock.Now(), start + kSecond + 6 * 3600 * kSecond - 24 * 3600 * kSecond);
}

TEST(LocalClock, MovesStopAtYearOneAndAtTheEndOfYear9999) {
  constexpr double kHuge = std::numeric_limits<double>::max();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    uint64_t ticks;
    double seconds;
    uint64_t expected;
  } cases[] = {
      {10 * kSecond, -4, 6 * kSecond},
      {10 * kSecond, -10, 0},
      {10 * kSecond, -11, 0},
      {10 * kSecond, -kHuge, 0},
      {10 * kSecond, -kInf, 0},
      {LocalClock::kMaxTicks - kSecond, 1, LocalClock::kMaxTicks},
      {LocalClock::kMaxTicks - kSecond, 2, LocalClock::kMaxTicks},
      {0, 1e300, LocalClock::kMaxTicks},
      {0, kInf, LocalClock::kMaxTicks},
      {LocalClock::kMaxTicks, -1, LocalClock::kMaxTicks - kSecond},
      {std::numeric_limits<uint64_t>::max(), 0, LocalClock::kMaxTicks},
      {5, 0.00000004, 5},  // below half a tick
      {5, 0.00000006, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ticks << " moved by " << c.seconds);
    EXPECT_EQ(LocalClock::Moved(c.ticks, c.seconds), c.expected);
    ScriptedClock scripted;
    scripted.Set(c.ticks);
    scripted.Move(c.seconds);
    EXPECT_EQ(scripted.Now(), c.expected);
  }
}

TEST(LocalClock, SystemLocalTicksReadTheWallClockInTheLocalZone) {
  // A zone 5:30 east of UTC, written as a POSIX rule so no zone files are needed.
  const char* savedZone = std::getenv("TZ");
  const std::string saved = savedZone ? savedZone : "";
  setenv("TZ", "PLK-05:30", 1);
  tzset();
  const std::time_t before = std::time(nullptr);
  const uint64_t ticks = DesktopClock::SystemLocalTicks();
  const std::time_t after = std::time(nullptr);
  // The local calendar time read as if it were UTC: what the ticks count from year 1.
  const auto localSeconds = [](std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int64_t>(timegm(&local));
  };
  const int64_t seconds = static_cast<int64_t>((ticks - kUnixEpoch) / kSecond);
  // std::time reads the kernel's coarse clock, which may lag the fine one by a tick: across a
  // second boundary the ticks can already be in the next second.
  EXPECT_GE(seconds, localSeconds(before));
  EXPECT_LE(seconds, localSeconds(after) + 1);
  EXPECT_EQ(localSeconds(before) - before, 5 * 3600 + 30 * 60);
  if (savedZone)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace plk
