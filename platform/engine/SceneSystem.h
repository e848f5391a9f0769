#pragma once
#include <cstdint>

namespace plk {

class Scene;

// A subsystem the scene drives at fixed points of the frame (physics, rendering, UI, audio).
// Systems outlive scene loads; they learn of their components through those components' hooks.
class SceneSystem {
 public:
  // Which part of step 1 a system's DeliverEvents belongs to (Scene.h gives the order).
  enum class Delivery : uint8_t { Answers, Input };

  virtual ~SceneSystem() = default;
  // Step 1: what the platform answered or recorded since the last frame is delivered.
  virtual void DeliverEvents() {}
  virtual Delivery Delivers() const { return Delivery::Answers; }
  // Step 2: one fixed physics step of `dt` scaled seconds, after every PhysicsStep hook.
  virtual void FixedStep(float /*dt*/) {}
  // Step 5: after every AfterFrame hook (visibility and LeftView).
  virtual void LateUpdate() {}
  // Step 6: draw the frame.
  virtual void Draw() {}
};

}  // namespace plk
