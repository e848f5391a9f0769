/*
 * Turns a sprite into one world-space quad. WorldBounds and Collect both take their points from
 * Corners, so culling and drawing agree on the shape.
 */
#include "platform/render/SpriteRenderer.h"

#include <utility>

#include "platform/engine/SceneNode.h"
#include "platform/render/FrameBuilder.h"

namespace plk {

glm::vec2 SpriteRenderer::DrawSize() const {
  // Both sides must be positive, so {2, 0} falls through to the sprite: 200 x 100 pixels at 100
  // per unit give 2 x 1.
  if (size.x > 0.0f && size.y > 0.0f) return size;
  if (sprite) return sprite->pixelSize / sprite->pixelsPerUnit;
  return glm::vec2(1.0f);
}

void SpriteRenderer::Corners(glm::vec3 (&out)[4]) const {
  const glm::vec2 h = DrawSize() * 0.5f;
  const glm::mat4 m = Node().LocalToWorld();
  const glm::vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
}

bool SpriteRenderer::WorldBounds(Bounds& out) const {
  glm::vec3 c[4];
  Corners(c);
  out = {c[0], c[0]};
  for (const glm::vec3& p : c) out.Encapsulate(p);
  return true;
}

void SpriteRenderer::Collect(FrameBuilder& frame) const {
  if (color.a <= 0.0f) return;
  glm::vec3 c[4];
  Corners(c);
  glm::vec2 uvMin = sprite ? sprite->uvMin : glm::vec2(0.0f);
  glm::vec2 uvMax = sprite ? sprite->uvMax : glm::vec2(1.0f);
  // Swapping texture coordinates mirrors the picture without moving the corners or the bounds.
  if (flipX) std::swap(uvMin.x, uvMax.x);
  if (flipY) std::swap(uvMin.y, uvMax.y);
  frame.AddQuad(sprite ? sprite->texture.get() : nullptr, c, uvMin, uvMax, color, BlendMode::Alpha,
                sortingOrder);
}

}  // namespace plk
