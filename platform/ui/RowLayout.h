#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneMemory.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// Spreads a row of anchored controls evenly across the canvas's width from the members actually
// shown: the first and the last `margin` canvas units in from the side edges, the others evenly
// between them, so a hidden member leaves no hole and the row spans any width. Only the members'
// horizontal anchoring is set; their anchors keep them in place when the screen changes shape,
// and the row is laid out again whenever the set of shown members changes.
class RowLayout final : public Component {
 public:
  SceneVector<Handle<SceneNode>> members;  // left to right; each holds a UiAnchor
  float margin = 0.0f;

  void Started() override { Apply(); }
  void EveryFrame() override;

  // Lays the shown members out now.
  void Apply();

 private:
  // Which members were shown when last laid out, one bit each.
  unsigned ShownMask() const;
  unsigned laidOut_ = 0;
};

}  // namespace plk
