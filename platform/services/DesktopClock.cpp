/*
 * Tells the time as a starting tick count moved on by the frame clock's unscaled time, while
 * SystemLocalTicks reads the system's wall clock independently of it.
 */
#include "platform/services/DesktopClock.h"

#include <chrono>
#include <ctime>

#include "platform/engine/FrameClock.h"

namespace plk {
namespace {

// Ticks from 1 January of year 1 to 1 January 1970.
constexpr uint64_t kUnixEpochTicks = 621'355'968'000'000'000;

}  // namespace

DesktopClock::DesktopClock(const FrameClock& frames, uint64_t startTicks)
    : frames_(frames), startTicks_(startTicks > kMaxTicks ? kMaxTicks : startTicks) {}

uint64_t DesktopClock::SystemLocalTicks() {
  using namespace std::chrono;
  const system_clock::time_point wall = system_clock::now();
  const std::time_t now = system_clock::to_time_t(wall);
  std::tm local{};
  localtime_r(&now, &local);
  using Ticks = duration<int64_t, std::ratio<1, kTicksPerSecond>>;
  const int64_t utcTicks = duration_cast<Ticks>(wall.time_since_epoch()).count();
  // The offset is in seconds east of UTC, daylight saving included: 7200 at UTC+2 puts the result
  // two hours ahead.
  const int64_t offsetTicks =
      static_cast<int64_t>(local.tm_gmtoff) * static_cast<int64_t>(kTicksPerSecond);
  return static_cast<uint64_t>(static_cast<int64_t>(kUnixEpochTicks) + utcTicks + offsetTicks);
}

uint64_t DesktopClock::Now() const { return Moved(startTicks_, frames_.UnscaledTime()); }

// Only the start shifts; the frame clock is untouched, and later calls of Now carry the change.
void DesktopClock::Move(double seconds) { startTicks_ = Moved(startTicks_, seconds); }

}  // namespace plk
