#pragma once
#include "platform/engine/Component.h"

namespace plk {

// The surface of a trampoline: the piece striking it gets a push straight off the surface and the
// bounce sounds, except in burst mode.
class TrampolineChild final : public Component {
 public:
  float pushSpeed = 5.0f;  // velocity change of the push, world units per second

  // A solid contact began: bounces the piece.
  void ContactBegin(const Contact& other) override;
};

}  // namespace plk
