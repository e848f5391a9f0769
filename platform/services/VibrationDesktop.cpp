/*
 * Rumbles a game controller through SDL. Vibrate asks Controller for a pad at each call, which
 * lets go of a detached one and then looks for another.
 */
#include "platform/services/VibrationDesktop.h"

#include <SDL.h>

namespace plk {

VibrationDesktop::VibrationDesktop()
    : initialised_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

VibrationDesktop::~VibrationDesktop() {
  // The controller is closed while its subsystem is still running.
  if (controller_) SDL_GameControllerClose(controller_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* VibrationDesktop::Controller() {
  if (!initialised_) return nullptr;
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  if (!controller_) {
    const int n = SDL_NumJoysticks();
    // A controller that fails to open leaves controller_ null, so the search moves on.
    for (int i = 0; i < n && !controller_; ++i)
      if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  }
  return controller_;
}

void VibrationDesktop::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  if (SDL_GameController* pad = Controller())
    SDL_GameControllerRumble(pad, 0xC000, 0xC000, static_cast<Uint32>(milliseconds));
}

}  // namespace plk
