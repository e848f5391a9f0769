#pragma once
#include "platform/services/Vibration.h"

namespace plk {

// The phone's motor through the page (navigator.vibrate); browsers without one ignore it.
class WebVibration final : public Vibration {
 public:
  void Vibrate(int milliseconds) override;
};

}  // namespace plk
