#pragma once
#include "platform/services/Vibration.h"

struct _SDL_GameController;

namespace plk {

// Vibration on the desktop: rumbles the first connected game controller; with none, nothing.
// Controllers plugged in later are picked up at the next Vibrate (the app's event pump keeps
// SDL's device list current).
class VibrationDesktop final : public Vibration {
 public:
  VibrationDesktop();
  ~VibrationDesktop() override;
  VibrationDesktop(const VibrationDesktop&) = delete;
  VibrationDesktop& operator=(const VibrationDesktop&) = delete;

  void Vibrate(int milliseconds) override;

 private:
  // The open controller, opening the first one attached if needed; null when there is none.
  _SDL_GameController* Controller();

  bool initialised_ = false;
  _SDL_GameController* controller_ = nullptr;
};

}  // namespace plk
