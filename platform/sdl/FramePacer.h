#pragma once

namespace plk {

// Keeps a window's frames to the display's rate where swaps do not wait for it: vsync refused, or
// a driver that accepts it and returns at once (a virtual X server). Without this the menu alone
// runs hundreds of frames a second on every core. Where swaps do wait, it never sleeps.
class FramePacer {
 public:
  static constexpr double kFallbackRate = 60.0;  // when the display does not say
  // Swaps that take at least this share of the period are taken to wait for the display.
  static constexpr double kWaitingShare = 0.75;
  // Weight of the newest frame in the running average of frame times.
  static constexpr double kAverageWeight = 0.1;

  // `refreshRate` in frames a second (0 or less: unknown); `vsync` as the driver reported it.
  FramePacer(double refreshRate, bool vsync);

  double Period() const { return period_; }
  // The time from one frame's start to the next's at `rate` frames a second: the display's
  // period when `rate` is 0 or above the display's.
  double PeriodAt(double rate) const;
  // Called once a frame, after it was shown, with the seconds since the previous call's frame
  // began and the rate the frame needs (0: the display's); returns how long to sleep before the
  // next frame begins. Below the display's rate it sleeps out the longer period, waiting swaps
  // or not.
  double SleepAfter(double frameSeconds, double rate = 0.0);

 private:
  double period_;
  bool vsync_;
  double averageFrame_;  // seconds, before any sleep of ours
};

}  // namespace plk
