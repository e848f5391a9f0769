#pragma once
#include "platform/engine/Component.h"

namespace plk {

// Keeps its node at the canvas's own scale whatever the nodes between them are scaled to, so a
// backdrop under a pulsing panel keeps covering the whole screen while the panel breathes. It
// follows after the frame's tweens, before the frame is drawn or pressed.
class ScaleLock final : public Component {
 public:
  void Enabled() override { Apply(); }
  void AfterFrame() override { Apply(); }

  // Undoes the scales of the parents up to the canvas now.
  void Apply();
};

}  // namespace plk
