/*
 * Sets or shifts a manual reading, with Set capping it at kMaxTicks.
 */
#include "tests/support/ScriptedClock.h"

namespace plk {

void ScriptedClock::Move(double seconds) { ticks_ = Moved(ticks_, seconds); }

void ScriptedClock::Set(uint64_t ticks) { ticks_ = ticks > kMaxTicks ? kMaxTicks : ticks; }

}  // namespace plk
