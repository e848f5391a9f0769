#pragma once
#include "platform/engine/Component.h"

namespace plk {

// The earn-double offer's read-out of the diamonds a video would double: the run's gain, frozen
// at game over, written each time the offer opens.
class Earn2xAmount final : public Component {
 public:
  // The offer opened: its label shows "+" and the run's diamonds.
  void Enabled() override;
};

}  // namespace plk
