/*
 * Turns presses into calls on the UI and then on the registered course listeners. PressAt asks the
 * UI first and passes on whether an element took the press, PressCourse skips the UI, and
 * PressControl works out a screen point for a button and clicks it directly. Presses that go ahead
 * end in DeliverCourse, which picks the listeners and tells them. The acted flag they set lasts
 * until LateUpdate clears it.
 */
#include "platform/ui/InputRouter.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TouchInput.h"
#include "platform/ui/UiSystem.h"

namespace plk {

InputRouter::InputRouter(Scene& scene) : scene_(scene) {
  listeners_.reserve(8);
  delivering_.reserve(8);
}

InputRouter& InputRouter::Install(Scene& scene) {
  return scene.AddSystem(std::make_unique<InputRouter>(scene));
}

void InputRouter::Register(TouchInput& listener) { listeners_.push_back(&listener); }

void InputRouter::Unregister(TouchInput& listener) { std::erase(listeners_, &listener); }

int InputRouter::DeliverCourse(glm::vec2 screen, bool onControl) {
  // Set before a listener runs, so PlayerActed already holds inside FingerDown, and it holds even
  // when no listener is reached.
  acted_ = true;
  // A listener may disable or destroy listeners (or reload the scene) while being told, so the
  // targets are fixed first, as handles; a listener's own press may nest another delivery.
  const size_t base = delivering_.size();
  for (TouchInput* t : listeners_)
    if (!onControl || t->countPressesOnControls) delivering_.emplace_back(t);
  int reached = 0;
  // Indexed, because a nested delivery appends to the same vector and may reallocate it. With two
  // targets here, the nested one starts at base 2 and shrinks back to 2, leaving entries 0 and 1
  // alone.
  for (size_t i = base; i < delivering_.size(); ++i) {
    TouchInput* t = delivering_[i].Get();
    if (!t || !t->IsActiveAndEnabled()) continue;
    t->FingerDown(screen);
    ++reached;
  }
  delivering_.resize(base);
  return reached;
}

InputRouter::PressResult InputRouter::PressAt(glm::vec2 screen) {
  PressResult result;
  if (UiSystem* ui = scene_.GetSystem<UiSystem>()) {
    const UiSystem::PressResult p = ui->Press(screen);
    result.onControl = p.onElement;
    result.clicked = p.clicked;
  }
  // The listeners are gathered after the UI call returns, so one unregistered during it is not
  // told.
  result.coursePresses = DeliverCourse(screen, result.onControl);
  return result;
}

int InputRouter::PressCourse(glm::vec2 screen) { return DeliverCourse(screen, false); }

InputRouter::ControlPress InputRouter::FindControl(std::string_view name, Button*& button) const {
  UiSystem* ui = scene_.GetSystem<UiSystem>();
  button = ui ? ui->FindControl(name) : nullptr;
  if (!button) return ControlPress::Unknown;
  return button->IsPressable() ? ControlPress::Pressed : ControlPress::Inactive;
}

InputRouter::ControlPress InputRouter::PressControl(std::string_view name) {
  Button* button = nullptr;
  const ControlPress found = FindControl(name, button);
  if (found == ControlPress::Pressed) PressControl(*button);
  return found;
}

void InputRouter::PressControl(Button& button) {
  assert(button.IsPressable());
  // Where a finger would land: the button's node seen through its canvas's camera.
  glm::vec2 screen(0.0f);
  // Without a canvas or a camera the point stays (0, 0) and the press still goes ahead.
  if (Canvas* canvas = button.Node().GetComponentInParent<Canvas>())
    if (Camera* cam = canvas->GetCamera())
      screen = glm::vec2(cam->WorldToScreen(button.Node().Position()));
  if (UiSystem* ui = scene_.GetSystem<UiSystem>()) ui->PressButton(button, screen);
  DeliverCourse(screen, true);
}

void InputRouter::ListControls(std::vector<std::string>& out, bool includeInactive) const {
  UiSystem* ui = scene_.GetSystem<UiSystem>();
  if (!ui) return;
  std::vector<Button*> buttons;
  ui->Controls(buttons, includeInactive);
  for (Button* b : buttons) out.emplace_back(b->Node().Name());
}

void InputRouter::Focus(bool focused) {
  acted_ = true;
  scene_.SendAppFocus(focused);
}

}  // namespace plk
