/*
 * Updates its tallies before forwarding, so requests count without a device too.
 */
#include "platform/services/VibrationRecorder.h"

namespace plk {

void VibrationRecorder::Vibrate(int milliseconds) {
  ++count_;
  totalMilliseconds_ += milliseconds;
  lastMilliseconds_ = milliseconds;
  if (device_) device_->Vibrate(milliseconds);
}

}  // namespace plk
