#pragma once
#include "platform/engine/Component.h"

namespace plk {

// A deadly solid below the course: the piece touching it dies. In burst mode its box collider
// turns into a trigger so the piece passes through.
class PlayerDestroyer final : public Component {
 public:
  // Every frame of a run: the box collider is a trigger exactly while burst mode is on.
  void EveryFrame() override;
  // A piece touching it dies, outside burst mode.
  void ContactBegin(const Contact& contact) override;
};

}  // namespace plk
