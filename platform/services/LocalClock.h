#pragma once
#include <cstdint>

#include "platform/engine/SceneSystem.h"

namespace plk {

// The device's local date and time, as ticks of 100 ns since midnight at the start of 1 January of
// year 1. Components reach it as the scene's system:
//   const uint64_t now = GetScene().GetSystem<LocalClock>()->Now();
class LocalClock : public SceneSystem {
 public:
  static constexpr uint64_t kTicksPerSecond = 10'000'000;
  // The last tick of 31 December 9999: no calendar the game shows goes further.
  static constexpr uint64_t kMaxTicks = 3'155'378'975'999'999'999;

  ~LocalClock() override = default;
  virtual uint64_t Now() const = 0;
  // The player sets the device's clock forward (or back, when negative) by `seconds`. The clock
  // stays between year 1 and kMaxTicks however far it is moved.
  virtual void Move(double seconds) = 0;

  // `ticks` moved by `seconds` (any value but NaN), kept within 0 .. kMaxTicks.
  static uint64_t Moved(uint64_t ticks, double seconds);
};

}  // namespace plk
