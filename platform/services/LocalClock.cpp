#include "platform/services/LocalClock.h"

#include <cassert>
#include <cmath>

namespace plk {

uint64_t LocalClock::Moved(uint64_t ticks, double seconds) {
  assert(!std::isnan(seconds));
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  // Clamped as a double first: a move of 1e300 seconds must not overflow the integer.
  const double limit = static_cast<double>(kMaxTicks);
  const double move = std::round(seconds * static_cast<double>(kTicksPerSecond));
  if (move >= limit) return kMaxTicks;
  if (move <= -limit) return 0;
  if (move >= 0.0) {
    const auto up = static_cast<uint64_t>(move);
    return up >= kMaxTicks - ticks ? kMaxTicks : ticks + up;
  }
  const auto down = static_cast<uint64_t>(-move);
  return down >= ticks ? 0 : ticks - down;
}

}  // namespace plk
