#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class CameraStart;

// A trampoline between the walls: it throws the piece back up with a bounce.
class Trampoline final : public Component {
 public:
  glm::vec3 trampolineHalfSize{0.0f};  // half extents of the row; x decides when it is recycled
  Handle<CameraStart> _camStart;       // the view's rear marker

  // Once: finds the rear marker.
  void Started() override;
  // Every frame of a run (started or over): hands the row to its pool once the rear marker has
  // passed it.
  void EveryFrame() override;
};

}  // namespace plk
