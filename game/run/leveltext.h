#pragma once
#include "platform/engine/Component.h"

namespace plk {

// The level read-out: writes the stored level to the label on its own object.
class leveltext final : public Component {
 public:
  // Every frame: shows the stored level.
  void EveryFrame() override;
};

}  // namespace plk
