#pragma once

namespace plk {

class Scene;

// A subsystem the scene drives at fixed points of the frame (physics, rendering, UI, audio).
// Systems outlive scene loads; they learn of their components through those components' hooks.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Step 1: platform events recorded since the last frame are delivered.
  virtual void DeliverEvents() {}
  // Step 2: one fixed physics step of `dt` scaled seconds, after every PhysicsStep hook.
  virtual void FixedStep(float /*dt*/) {}
  // Step 5: after every AfterFrame hook (visibility and LeftView).
  virtual void LateUpdate() {}
  // Step 6: draw the frame.
  virtual void Draw() {}
};

}  // namespace plk
