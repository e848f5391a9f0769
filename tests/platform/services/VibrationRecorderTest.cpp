/*
 * Checks that a recorder tallies vibration requests and hands each one on to the device it wraps,
 * so 80, 80 and 25 give 185 on both, and that it also counts without a device.
 */
#include <gtest/gtest.h>

#include "platform/services/VibrationRecorder.h"

namespace plk {
namespace {

TEST(VibrationRecorder, CountsEveryRequestAndPassesItToTheDevice) {
  VibrationRecorder device;
  VibrationRecorder recorder(&device);
  Vibration& vibration = recorder;
  EXPECT_EQ(recorder.Count(), 0);

  vibration.Vibrate(80);
  vibration.Vibrate(80);
  vibration.Vibrate(25);
  EXPECT_EQ(recorder.Count(), 3);
  EXPECT_EQ(recorder.TotalMilliseconds(), 185);
  EXPECT_EQ(recorder.LastMilliseconds(), 25);
  EXPECT_EQ(device.Count(), 3);
  EXPECT_EQ(device.TotalMilliseconds(), 185);

  VibrationRecorder headless;
  headless.Vibrate(80);
  EXPECT_EQ(headless.Count(), 1);
}

}  // namespace
}  // namespace plk
