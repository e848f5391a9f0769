/*
 * Averages frame times to judge whether swaps already wait for the display, and otherwise returns
 * what the latest frame left of the period.
 */
#include "platform/sdl/FramePacer.h"

namespace plk {

FramePacer::FramePacer(double refreshRate, bool vsync)
    : period_(1.0 / (refreshRate > 0.0 ? refreshRate : kFallbackRate)),
      vsync_(vsync),
      averageFrame_(period_) {}

double FramePacer::SleepAfter(double frameSeconds) {
  averageFrame_ += kAverageWeight * (frameSeconds - averageFrame_);
  // At 60 Hz the limit is 12.5 ms; the average starts at 16.7, so with vsync on, steady 2 ms
  // frames first earn a sleep on the fourth.
  if (vsync_ && averageFrame_ >= kWaitingShare * period_) return 0.0;
  const double rest = period_ - frameSeconds;
  return rest > 0.0 ? rest : 0.0;
}

}  // namespace plk
