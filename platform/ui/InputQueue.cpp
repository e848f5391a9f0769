/*
 * Holds input until the frame is ready for it, then replays it through the router. The recording
 * calls append to one list; Deliver swaps that list out and walks it in order. Only a named
 * control is looked up while recording, and it is checked again at delivery.
 */
#include "platform/ui/InputQueue.h"

#include <cassert>
#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/InputRouter.h"

namespace plk {

InputQueue::InputQueue(InputRouter& router) : router_(router) {
  events_.reserve(kCapacity);
  delivering_.reserve(kCapacity);
}

void InputQueue::PressAt(glm::vec2 screen) {
  events_.push_back({.kind = Event::Kind::Press, .screen = screen});
}

void InputQueue::PressCourse(glm::vec2 screen) {
  events_.push_back({.kind = Event::Kind::CoursePress, .screen = screen});
}

ControlPress InputQueue::PressControl(std::string_view name) {
  Button* button = nullptr;
  const ControlPress found = router_.FindControl(name, button);
  // Inactive and unknown controls are reported to the caller but leave nothing in the queue.
  if (found == ControlPress::Pressed)
    events_.push_back({.kind = Event::Kind::ControlPress, .control = button});
  return found;
}

void InputQueue::Back() { events_.push_back({.kind = Event::Kind::Back}); }

void InputQueue::Focus(bool focused) {
  events_.push_back({.kind = Event::Kind::Focus, .focused = focused});
}

void InputQueue::Deliver() {
  assert(delivering_.empty() && "the queue is delivered once per frame, not from inside itself");
  // Handlers may record new input while the loop runs. The swap sends it to the other, now empty
  // list, so the loop's iterators stay valid and the new events wait for the next Deliver.
  std::swap(events_, delivering_);
  for (const Event& e : delivering_) {
    switch (e.kind) {
      case Event::Kind::Press:
        router_.PressAt(e.screen);
        break;
      case Event::Kind::CoursePress:
        router_.PressCourse(e.screen);
        break;
      case Event::Kind::ControlPress:
        // An earlier event of this frame may have hidden or destroyed it.
        if (Button* button = e.control.Get(); button && button->IsPressable())
          router_.PressControl(*button);
        break;
      case Event::Kind::Back:
        router_.Back();
        break;
      case Event::Kind::Focus:
        router_.Focus(e.focused);
        break;
    }
  }
  delivering_.clear();
}

}  // namespace plk
