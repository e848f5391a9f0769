#pragma once
#include <glm/vec2.hpp>

union SDL_Event;

namespace plk {

class InputRouter;
class Screen;
class SdlWindow;

// Step 1 of a windowed frame: turns SDL's events into the game's input.
//   left click or touch     InputRouter::PressAt (the UI first, then the course)
//   space bar               InputRouter::PressCourse at the screen's centre
//   Escape (or Android's back)  InputRouter::Back
//   F11                     toggles fullscreen
//   resize                  the Screen's size follows the drawable size
//   focus gained / lost     InputRouter::Focus
//   the window's close      Pump returns false: a normal quit
// Screen points go out in drawable pixels from the bottom-left.
class SdlEventPump {
 public:
  // Sets the screen's size and display resolution from the window.
  SdlEventPump(SdlWindow& window, Screen& screen, InputRouter& input);

  // Delivers every pending event; false once the window has been closed.
  bool Pump();
  // One event, as Pump does (tests feed events through it).
  void Handle(const SDL_Event& event);
  bool Closed() const { return closed_; }

 private:
  glm::vec2 ToScreen(float windowX, float windowY) const;

  SdlWindow& window_;
  Screen& screen_;
  InputRouter& input_;
  bool closed_ = false;
};

}  // namespace plk
