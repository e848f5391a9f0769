#pragma once
#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace plk {

class Canvas;

// Keeps its node at a point of the canvas's edges rather than at a fixed distance from its centre,
// so controls stay on screen whatever the screen's shape. Its canvas applies it whenever its size
// in canvas units changes (and once when it is placed first); between changes the node is free to
// move, so slides and tweens are not fought.
class UiAnchor final : public Component {
 public:
  glm::vec2 anchor{0.5f, 0.5f};        // the canvas point held, 0..1 from its bottom-left corner
  glm::vec2 offset{0.0f, 0.0f};        // from that point, in canvas units
  glm::vec2 parentAnchor{0.5f, 0.5f};  // where the parent rests on the canvas (its origin)
  bool fill = false;                   // the node's element is sized to cover the whole canvas

  // Puts the node where the anchor says for a canvas of `canvasSize` units.
  void Apply(glm::vec2 canvasSize);
  // Applies it for the present size of the canvas above it, for nodes anchored after their canvas
  // was placed; without a canvas above it does nothing.
  void ApplyNow();
};

}  // namespace plk
