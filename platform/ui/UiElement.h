#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/DrawList.h"

namespace plk {

class Camera;
class Texture;

// Base of everything drawn on a canvas (images, labels): a rectangle in its node's xy plane, in
// canvas units, placed by the node's transform below the canvas. Elements draw in tree order
// (a node's elements, then its children), so later ones are on top; presses hit the topmost
// active element that is a raycast target.
class UiElement : public Component {
 public:
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 pivot{0.5f, 0.5f};  // the node's origin within the rectangle, 0..1 from bottom-left
  bool raycastTarget = true;    // presses stop here (and count as landing on a control)

  glm::vec2 RectMin() const { return -pivot * size; }
  glm::vec2 RectMax() const { return (glm::vec2(1.0f) - pivot) * size; }

  // Whether the screen point, seen through `camera`, falls on the rectangle.
  bool ContainsScreenPoint(glm::vec2 screen, const Camera& camera, glm::ivec2 screenSize) const;

  // The rectangle as drawn on a screen of `screenSize` seen through `camera`: x and y of its
  // top-left corner from the screen's top-left, then width and height, in pixels.
  glm::vec4 ScreenRect(const Camera& camera, glm::ivec2 screenSize) const;

  // Appends this element's triangles in its node's local space (canvas units) and returns their
  // texture (null: plain colour). `pixelsPerUnit` is screen pixels per canvas unit.
  virtual const Texture* BuildLocal(std::vector<QuadVertex>& out, float pixelsPerUnit) = 0;

 protected:
  // Two triangles of the rectangle lo..hi; uv as in Sprite (uvMin at the top-left).
  static void AppendRect(std::vector<QuadVertex>& out, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvMin,
                         glm::vec2 uvMax, const glm::vec4& color);
};

}  // namespace plk
