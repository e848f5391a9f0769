#pragma once
#include <glm/vec2.hpp>

union SDL_Event;

namespace plk {

class InputQueue;
class Screen;
class SdlWindow;

// Between a window's frames: turns SDL's events into the game's input, recorded in the input
// queue for the next frame's step 1.
//   left click or touch     PressAt (the UI first, then the course)
//   space bar               PressCourse at the screen's centre
//   Escape (or Android's back)  Back
//   focus gained / lost     Focus
//   F11                     toggles fullscreen, at once
//   resize                  the Screen's size follows the drawable size, at once
//   minimised or hidden     Hidden() until the window is shown again
//   shown or uncovered      TakeExposed() once: what the window showed may be lost
//   the window's close      Pump returns false: a normal quit, before the next frame
// Screen points go out in drawable pixels from the bottom-left.
class SdlEventPump {
 public:
  // Sets the screen's size and display resolution from the window.
  SdlEventPump(SdlWindow& window, Screen& screen, InputQueue& input);

  // Takes every pending event; false once the window has been closed.
  bool Pump();
  // One event, as Pump does (tests feed events through it).
  void Handle(const SDL_Event& event);
  bool Closed() const { return closed_; }
  // Minimised or hidden: nothing to draw for.
  bool Hidden() const { return hidden_; }
  // While Hidden, waits for events (using no CPU in between) until the window is shown again,
  // it is closed, or `stop` says so (checked a few times a second); false once closed.
  bool WaitWhileHidden(bool (*stop)());
  // Sleeps in the event wait for up to `seconds`, handling events as they come, and wakes early
  // for a press, a key, or a change to the window.
  void WaitFor(double seconds);
  // Whether the window was shown or uncovered since the last call.
  bool TakeExposed() {
    const bool was = exposed_;
    exposed_ = false;
    return was;
  }

 private:
  glm::vec2 ToScreen(float windowX, float windowY) const;

  SdlWindow& window_;
  Screen& screen_;
  InputQueue& input_;
  bool closed_ = false;
  bool hidden_ = false;
  bool exposed_ = false;
};

}  // namespace plk
