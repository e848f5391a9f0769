#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// Shared behaviour of the camera markers: follow `target` at `offset`, whose x is a fixed
// fraction of the view's half width unless the scene gives it negative.
class CameraFollower : public Component {
 public:
  Handle<SceneNode> target;   // the object followed (the main camera)
  glm::vec3 offset{0.0f};     // relative to the target; x computed unless negative
  float timeToFollow = 0.0f;  // smoothing time of the following
  glm::vec3 vel{0.0f};        // smoothing state

  // Once before the first frame: computes the x offset and stands at its rest place, so a run
  // begins with the markers where they belong and no catch-up is set off by their start.
  void Started() override;
  // Every frame of a run: recomputes the x offset, then eases toward target + offset.
  void EveryFrame() override;
  // At once at its rest place by the target, at rest: after the view has jumped, so a marker still
  // on its way sets off no catch-up of its own.
  void Settle();

 protected:
  explicit CameraFollower(float factor) : factor_(factor) {}
  // offset.x = factor half view widths of the main camera, when offset.x is 0 or more.
  void ComputeOffset();
  // At once to target + offset, when there is a target.
  void PlaceAtRest();

 private:
  float factor_;
};

}  // namespace plk
