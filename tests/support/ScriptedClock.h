#pragma once
#include <cstdint>

#include "platform/services/LocalClock.h"

namespace plk {

// A local clock that stands still until a test sets or moves it.
class ScriptedClock final : public LocalClock {
 public:
  explicit ScriptedClock(uint64_t ticks = 0) : ticks_(ticks) {}

  uint64_t Now() const override { return ticks_; }
  void Move(double seconds) override;
  void Set(uint64_t ticks);

 private:
  uint64_t ticks_;  // the reading
};

}  // namespace plk
