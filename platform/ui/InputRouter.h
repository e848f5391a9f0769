#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/SceneSystem.h"
#include "platform/ui/InputQueue.h"

namespace plk {

class Button;
class Scene;
class TouchInput;

// The one door for platform input. The window's event pump and the headless script runner record
// their events in Queue() between frames; the router delivers them in step 1 of the next frame,
// through the calls below, each of which delivers at once:
//   PressAt      a pointer press (click, touch): the UI first, then the course, unless it landed
//                on an active control and a listener does not count such presses.
//   PressCourse  a press meant for the course only (the space bar, a script's tap).
//   PressControl a press on the named control (a script's press NAME).
//   Back, Focus  the back key (Escape), focus lost / gained.
// The game reads BackPressed during the frame and asks to quit with RequestQuit; the app's loop
// reads QuitRequested after each frame.
class InputRouter final : public SceneSystem {
 public:
  explicit InputRouter(Scene& scene);
  static InputRouter& Install(Scene& scene);

  struct PressResult {
    bool onControl = false;  // landed on an active raycast-target UI element
    bool clicked = false;    // clicked a pressable button
    int coursePresses = 0;   // finger-down listeners that got it
  };
  PressResult PressAt(glm::vec2 screen);
  int PressCourse(glm::vec2 screen);

  using ControlPress = plk::ControlPress;
  ControlPress PressControl(std::string_view name);
  // Clicks a pressable control where a finger on its centre would land.
  void PressControl(Button& button);
  // The control a press on `name` would click (set unless Unknown), and whether it can be pressed.
  ControlPress FindControl(std::string_view name, Button*& button) const;
  // The names of the pressable controls in scene order; with `includeInactive`, of every control.
  void ListControls(std::vector<std::string>& out, bool includeInactive = false) const;

  void Back() {
    backPressed_ = true;
    acted_ = true;
  }
  // The back key went down since the last frame's step 5.
  bool BackPressed() const { return backPressed_; }
  // A press, the back key or a change of focus came since the last frame's step 5.
  bool PlayerActed() const { return acted_; }
  void Focus(bool focused);

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Where the platform records input for the next frame.
  InputQueue& Queue() { return queue_; }
  // Step 1: the input recorded since the last frame is delivered.
  void DeliverEvents() override { queue_.Deliver(); }
  Delivery Delivers() const override { return Delivery::Input; }

  void Register(TouchInput& listener);
  void Unregister(TouchInput& listener);

  // Step 5: the back key's press is over.
  void LateUpdate() override {
    backPressed_ = false;
    acted_ = false;
  }

 private:
  int DeliverCourse(glm::vec2 screen, bool onControl);

  Scene& scene_;
  std::vector<TouchInput*> listeners_;
  std::vector<Handle<TouchInput>> delivering_;  // reused: a press allocates nothing
  bool backPressed_ = false;
  bool acted_ = false;
  bool quitRequested_ = false;
  InputQueue queue_{*this};
};

}  // namespace plk
