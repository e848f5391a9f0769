#pragma once
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class MeshCollider;
class MeshRenderer;

// The spike a wall carries from level 13 on: a trigger that kills the piece outside burst mode.
// Hidden (faded, collider off) while the piece smashes through in burst mode.
class WallSpike final : public Component {
 public:
  glm::vec4 initColor{1.0f};  // the spike's normal colour; its material's once Started

  // At spawn: holds its renderer and collider, which the piece resets every frame.
  void Created() override;
  // Once: takes its material's colour as initColor.
  void Started() override;
  // The piece entering it dies, unless burst mode is on.
  void TriggerEnter(const Contact& other) override;

  // Normal colour, collider on.
  void ResetWallSpike();
  // Fades out over 0.2 s and switches the collider off at once.
  void DisableWallSpike();
  // Drops a fade under way, so a spike armed again starts from its normal colour.
  void StopFading();

 private:
  Handle<MeshRenderer> renderer_;  // the spike's look
  Handle<MeshCollider> collider_;  // its trigger
};

}  // namespace plk
