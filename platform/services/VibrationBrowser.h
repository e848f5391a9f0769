#pragma once
#include "platform/services/Vibration.h"

namespace plk {

// Vibration in the browser: the phone's motor through the page (navigator.vibrate); browsers
// without one ignore it. Built for the browser only.
class VibrationBrowser final : public Vibration {
 public:
  void Vibrate(int milliseconds) override;
};

}  // namespace plk
