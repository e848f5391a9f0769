#pragma once
#include <concepts>
#include <coroutine>
#include <cstdint>

#include "platform/engine/Events.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/SteppedRoutine.h"

namespace plk {

class Scene;
class SceneNode;
class FrameClock;
class Random;
class TweenRunner;

// Base of every game and platform behaviour. A component lives on one SceneNode and overrides only
// the hooks it needs. The lifecycle, in the order the engine guarantees:
//   Created   once, when its object is loaded, spawned or the component added to a live node;
//             every component of a loaded or spawned tree is Created before any of them is Enabled.
//   Enabled   each time it becomes active: enabled itself and its node active in the scene.
//   Started   once, before its first EveryFrame (so an object inactive at load starts when first
//             activated).
//   EveryFrame / AfterFrame   once per frame while active, AfterFrame after every EveryFrame.
//   PhysicsStep   at the fixed physics rate while active, before the physics world steps.
//   Contact* / Trigger*   after each physics step, with the other side; safe to destroy from there.
//   LeftView  when a renderer of its node stops being seen by the camera.
//   PointerDown   when the user presses on a UI element of its node.
//   AppFocus / AppQuit   focus gained (true) or lost (false); a normal quit.
//   Disabled  each time it stops being active, and before it is destroyed while active.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneNode& Node() const { return *node_; }
  Scene& GetScene() const { return *scene_; }
  FrameClock& Clock() const;
  Random& Rand() const;
  TweenRunner& Tweens() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on a node active in the scene.
  bool IsActiveAndEnabled() const { return active_; }
  bool HasStarted() const { return started_; }

  // --- Stepped routines: stop when the node is deactivated or the component destroyed. ---------
  RoutineHandle StartRoutine(SteppedRoutine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // --- Hooks ------------------------------------------------------------------------------------
  virtual void Created() {}
  virtual void Enabled() {}
  virtual void Disabled() {}
  virtual void Started() {}
  virtual void EveryFrame() {}
  virtual void AfterFrame() {}
  virtual void PhysicsStep() {}
  virtual void ContactBegin(const Contact&) {}
  virtual void ContactStay(const Contact&) {}
  virtual void ContactEnd(const Contact&) {}
  virtual void TriggerEnter(const Contact&) {}
  virtual void TriggerStay(const Contact&) {}
  virtual void LeftView() {}
  virtual void PointerDown(const PointerEvent&) {}
  virtual void AppFocus(bool) {}
  virtual void AppQuit() {}

  // The per-frame hooks a class overrides: the scene runs each hook's pass over those classes
  // only. A hook T cannot be seen to leave alone (declared private, say) counts as overridden.
  // Bit (1 << hook) of HooksOf's result says T overrides it.
  enum Hook : uint8_t { kEveryFrame, kAfterFrame, kPhysicsStep, kHookCount };
  // Not a pass: the render system keeps visibility up to date only for nodes holding such a class.
  static constexpr uint8_t kListensLeftView = 1u << kHookCount;
  template <class T>
  static constexpr uint8_t HooksOf() {
    using Base = void (Component::*)();
    constexpr bool baseEveryFrame = requires {
      { &T::EveryFrame } -> std::same_as<Base>;
    };
    constexpr bool baseAfterFrame = requires {
      { &T::AfterFrame } -> std::same_as<Base>;
    };
    constexpr bool basePhysicsStep = requires {
      { &T::PhysicsStep } -> std::same_as<Base>;
    };
    constexpr bool baseLeftView = requires {
      { &T::LeftView } -> std::same_as<Base>;
    };
    return static_cast<uint8_t>(
        (baseEveryFrame ? 0u : 1u << kEveryFrame) | (baseAfterFrame ? 0u : 1u << kAfterFrame) |
        (basePhysicsStep ? 0u : 1u << kPhysicsStep) | (baseLeftView ? 0u : kListensLeftView));
  }

 private:
  friend class Scene;
  friend class SceneNode;
  SceneNode* node_ = nullptr;
  Scene* scene_ = nullptr;  // its node's, which never changes; asked for all the time
  bool enabled_ = true;
  bool active_ = false;  // last state announced through Enabled / Disabled
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool waitingStart_ = false;            // in the scene's list of components to start
  uint8_t hooks_ = 0;                    // HooksOf bits: the passes this component is in
  size_t sceneIndex_ = 0;                // slot in the scene's component list
  uint32_t hookSlots_[kHookCount] = {};  // slot in each hook pass it is in
};

}  // namespace plk
