#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/engine/ColorTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace plk {

// Draws a sprite as a flat picture in its node's xy plane, facing the camera, centred on the node,
// always blended. Its tweenable colour tints the sprite.
class SpriteRenderer final : public Renderer, public ColorTarget {
 public:
  std::shared_ptr<const Sprite> sprite;
  glm::vec4 color{1.0f};
  // World size before the node's scale; zero takes the sprite's pixel size / pixels per unit.
  glm::vec2 size{0.0f};
  bool flipX = false;
  bool flipY = false;

  glm::vec2 DrawSize() const;

  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& rgba) override { color = rgba; }

  bool WorldBounds(Bounds& out) const override;

 protected:
  void Collect(FrameBuilder& frame) const override;

 private:
  void Corners(glm::vec3 (&out)[4]) const;
};

}  // namespace plk
