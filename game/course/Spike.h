#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class CameraStart;

// A row of spikes between the walls: striking any of them kills the piece.
class Spike final : public Component {
 public:
  glm::vec3 spikeHalfSize{0.0f};  // half extents of the row; x decides when it is recycled
  Handle<CameraStart> _camStart;  // the view's rear marker

  // Once: finds the rear marker.
  void Started() override;
  // Every frame of a run (started or over): hands the row to its pool once the rear marker has
  // passed it.
  void EveryFrame() override;
};

}  // namespace plk
