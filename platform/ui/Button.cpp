#include "platform/ui/Button.h"

#include <cstddef>

#include "platform/engine/FrameClock.h"
#include "platform/engine/Handle.h"

namespace plk {

void Button::RemoveAllListeners() {
  // A click under way still runs the listeners it started with.
  if (clicksRunning_ > 0)
    clearedListeners_ = listeners_.size();
  else
    listeners_.clear();
}

void Button::Click() {
  Handle<Button> self(this);
  // A click runs the bindings it started with: changes made by a handler count from the next
  // click (added ones go after the range run here, cleared ones are erased once no click runs),
  // and a handler may destroy this button. Each handler runs from a copy, as the list it is in may
  // grow under it; a small callable is copied without allocating.
  const size_t sceneEnd = sceneBindings_.size();
  const size_t listenersBegin = clearedListeners_;
  const size_t listenersEnd = listeners_.size();
  ++clicksRunning_;
  for (size_t i = 0; i < sceneEnd; ++i) {
    const Handler h = sceneBindings_[i];
    h();
    if (!self) return;
  }
  for (size_t i = listenersBegin; i < listenersEnd; ++i) {
    const Handler h = listeners_[i];
    h();
    if (!self) return;
  }
  if (--clicksRunning_ == 0 && clearedListeners_ > 0) {
    listeners_.erase(listeners_.begin(),
                     listeners_.begin() + static_cast<std::ptrdiff_t>(clearedListeners_));
    clearedListeners_ = 0;
  }
}

void Button::Press() {
  const uint64_t frame = Clock().FrameCount();
  if (frame == pressedFrame_) return;
  pressedFrame_ = frame;
  Click();
}

}  // namespace plk
