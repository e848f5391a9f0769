/*
 * Works out the rest after each frame from its length, the rate asked for and a running average.
 */
#include "platform/sdl/FramePacer.h"

namespace plk {

FramePacer::FramePacer(double refreshRate, bool vsync)
    : period_(1.0 / (refreshRate > 0.0 ? refreshRate : kFallbackRate)),
      vsync_(vsync),
      averageFrame_(period_) {}

double FramePacer::PeriodAt(double rate) const {
  return rate > 0.0 && 1.0 / rate > period_ ? 1.0 / rate : period_;
}

double FramePacer::SleepAfter(double frameSeconds, double rate) {
  averageFrame_ += kAverageWeight * (frameSeconds - averageFrame_);
  const double period = PeriodAt(rate);
  // At 60 Hz the average must reach 12.5 ms; it starts at the full period, so one instant frame
  // starts no sleeping.
  if (period == period_ && vsync_ && averageFrame_ >= kWaitingShare * period_) return 0.0;
  const double rest = period - frameSeconds;
  return rest > 0.0 ? rest : 0.0;
}

}  // namespace plk
