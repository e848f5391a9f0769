#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneMemory.h"

namespace plk {

// A pressable control, named by its node. A press on any element of its node or below (unless a
// nearer Button is in between) clicks it. Two binding lists are kept apart: the scene's, made by
// the scene builder, and run-time listeners made by game code; RemoveAllListeners clears only
// the latter. A click runs the scene's bindings, then the listeners, each in the order added;
// bindings changed during a click take effect from the next one.
class Button final : public Component {
 public:
  using Handler = std::function<void()>;

  bool interactable = true;

  void AddSceneBinding(Handler handler) { sceneBindings_.push_back(std::move(handler)); }
  void AddListener(Handler handler) { listeners_.push_back(std::move(handler)); }
  void RemoveAllListeners();
  size_t SceneBindingCount() const { return sceneBindings_.size(); }
  size_t ListenerCount() const { return listeners_.size() - clearedListeners_; }

  // Pressable now: active, enabled and interactable.
  bool IsPressable() const { return interactable && IsActiveAndEnabled(); }
  // Runs the bindings; stops early if one of them destroys the button.
  void Click();
  // A finger's press: clicks, unless a press clicked it already in this frame. A control acts at
  // most once per frame however many fingers reach it.
  void Press();

 private:
  // In the scene's memory, which the next load's buttons reuse.
  SceneVector<Handler> sceneBindings_;
  SceneVector<Handler> listeners_;
  int clicksRunning_ = 0;        // clicks under way, nested ones included
  size_t clearedListeners_ = 0;  // listeners at the front cleared during a click, erased after it
  uint64_t pressedFrame_ = UINT64_MAX;  // the frame of the last press's click
};

}  // namespace plk
