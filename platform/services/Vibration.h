#pragma once

namespace plk {

// The device's vibration motor.
class Vibration {
 public:
  virtual ~Vibration() = default;
  // Vibrates for `milliseconds` (> 0) and returns at once; a device without a motor does nothing.
  virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace plk
