#include "platform/ui/Button.h"

#include "platform/engine/Handle.h"

namespace plk {

void Button::Click() {
  Handle<Button> self(this);
  // A click runs the bindings it started with: changes made by a handler count from the next
  // click, and a handler may destroy this button.
  const std::vector<Handler> scene = sceneBindings_;
  const std::vector<Handler> listeners = listeners_;
  for (const Handler& h : scene) {
    h();
    if (!self) return;
  }
  for (const Handler& h : listeners) {
    h();
    if (!self) return;
  }
}

}  // namespace plk
