#include <gtest/gtest.h>

#include "platform/sdl/FramePacer.h"

namespace plk {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

// The sleeps of `frames` frames that each took `work` seconds.
double TotalSleep(FramePacer& pacer, double work, int frames) {
  double slept = 0.0;
  for (int i = 0; i < frames; ++i) slept += pacer.SleepAfter(work);
  return slept;
}

TEST(FramePacer, SleepsOutTheDisplaysPeriodOnlyWhereSwapsDoNotWaitForIt) {
  const struct {
    const char* what;
    bool vsync;
    double work;        // seconds a frame takes before any sleep
    double sleep;       // the sleep after each of the later frames
    double rate = 0.0;  // the frames a second the frame asks for
  } cases[] = {
      {"vsync waiting for the display", true, kPeriod, 0.0},
      {"vsync claimed, swaps return at once", true, 0.004, kPeriod - 0.004},
      {"no vsync", false, 0.004, kPeriod - 0.004},
      {"no vsync, a slow frame", false, 0.03, 0.0},
      {"half the rate, swaps waiting", true, kPeriod, kPeriod, 30.0},
      {"half the rate, no vsync", false, 0.004, 2.0 * kPeriod - 0.004, 30.0},
      {"above the display's rate", false, 0.004, kPeriod - 0.004, 120.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacer pacer(60.0, c.vsync);
    TotalSleep(pacer, c.work, 60);  // long enough for the average to learn the swaps
    EXPECT_NEAR(pacer.SleepAfter(c.work, c.rate), c.sleep, 1e-9);
  }
}

TEST(FramePacer, AnUnknownRefreshRateIsTakenAsSixtyFramesASecond) {
  EXPECT_DOUBLE_EQ(FramePacer(0.0, false).Period(), kPeriod);
  EXPECT_DOUBLE_EQ(FramePacer(144.0, false).Period(), 1.0 / 144.0);
}

}  // namespace
}  // namespace plk
