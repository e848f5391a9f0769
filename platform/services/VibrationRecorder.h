#pragma once
#include <cstdint>

#include "platform/services/Vibration.h"

namespace plk {

// Counts every vibration request, for tests and the state dump. On its own it vibrates nothing
// (headless); given a device, it passes each request on to it.
class VibrationRecorder final : public Vibration {
 public:
  explicit VibrationRecorder(Vibration* device = nullptr) : device_(device) {}

  void Vibrate(int milliseconds) override;

  int Count() const { return count_; }
  int64_t TotalMilliseconds() const { return totalMilliseconds_; }
  int LastMilliseconds() const { return lastMilliseconds_; }

 private:
  Vibration* device_;
  int count_ = 0;
  int64_t totalMilliseconds_ = 0;
  int lastMilliseconds_ = 0;
};

}  // namespace plk
