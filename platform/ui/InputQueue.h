#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"

namespace plk {

class Button;
class InputRouter;

// What became of a press on a named control.
enum class ControlPress : uint8_t {
  Pressed,   // it will be clicked in the next frame's step 1 (queued) or was clicked (delivered)
  Inactive,  // it exists but cannot be pressed: the press is ignored
  Unknown,   // no control has that name
};

// Platform input recorded between frames (the window's events, a script's verbs, the bot's
// hands) and handed to the input router in step 1 of the next frame, so that everything a press
// sets off runs inside the frame and a scene load it asks for waits for the frame's end. Events
// keep their order; one recorded while the queue is being delivered waits for the next frame.
// Recording allocates nothing until more than kCapacity events arrive between two frames.
class InputQueue {
 public:
  static constexpr size_t kCapacity = 64;

  explicit InputQueue(InputRouter& router);

  // The same presses as InputRouter's, recorded for the next frame.
  void PressAt(glm::vec2 screen);
  void PressCourse(glm::vec2 screen);
  // The control is looked up now, so a misspelt name is known at once; whether it is still
  // pressable is asked again when the press is delivered.
  ControlPress PressControl(std::string_view name);
  void Back();
  void Focus(bool focused);

  // Step 1: delivers every event recorded so far, in order.
  void Deliver();

 private:
  struct Event {
    enum class Kind : uint8_t { Press, CoursePress, ControlPress, Back, Focus };
    Kind kind = Kind::Press;
    glm::vec2 screen{0.0f};  // where a press landed
    Handle<Button> control;  // the control of a ControlPress
    bool focused = false;    // of a Focus
  };

  InputRouter& router_;
  std::vector<Event> events_;
  std::vector<Event> delivering_;  // swapped with events_ while delivering: both keep their room
};

}  // namespace plk
