#pragma once
#include <cstdint>

#include "platform/services/LocalClock.h"

namespace plk {

class FrameClock;

// The local clock on the desktop: starts at a given tick count (the system's local time unless
// told otherwise) and runs with the scene's unscaled time, so a headless run on the virtual clock
// reads the same times on every repeat.
class DesktopClock final : public LocalClock {
 public:
  DesktopClock(const FrameClock& frames, uint64_t startTicks);

  // The system's wall clock as local ticks, with the zone's current offset from UTC.
  static uint64_t SystemLocalTicks();

  uint64_t Now() const override;
  void Move(double seconds) override;

 private:
  const FrameClock& frames_;  // its unscaled time is how far the clock has run
  uint64_t startTicks_;       // the reading at unscaled time 0, moves included
};

}  // namespace plk
