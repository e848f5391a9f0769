/*
 * Keeps finger-down handlers and runs them for each press the input router passes on, being
 * registered there only while enabled.
 */
#include "platform/ui/TouchInput.h"

#include <algorithm>

#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/ui/InputRouter.h"

namespace plk {

int TouchInput::AddFingerDownListener(Handler handler) {
  handlers_.push_back({nextId_, std::move(handler)});
  return nextId_++;
}

void TouchInput::RemoveFingerDownListener(int id) {
  std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void TouchInput::FingerDown(glm::vec2 screenPosition) {
  Handle<TouchInput> self(this);
  for (size_t i = 0; i < handlers_.size(); ++i) {
    // Copied, since a handler may change the list and so move or destroy the stored one while it
    // runs.
    Handler h = handlers_[i].handler;
    h(screenPosition);
    // The handler may have destroyed this component.
    if (!self) return;
  }
}

void TouchInput::Enabled() {
  if (InputRouter* r = GetScene().GetSystem<InputRouter>()) r->Register(*this);
}

void TouchInput::Disabled() {
  if (InputRouter* r = GetScene().GetSystem<InputRouter>()) r->Unregister(*this);
}

}  // namespace plk
