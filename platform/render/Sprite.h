#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace plk {

// A rectangle of a texture drawn as one picture. Sprites are shared and compared by pointer, so
// "the same sprite" means the same shared_ptr.
struct Sprite {
  std::string name;
  std::shared_ptr<const Texture> texture;
  // Texture coordinates of the top-left and bottom-right corners (v = 0 is the top row).
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{1.0f};
  glm::vec2 pixelSize{1.0f};     // the rectangle's size in texture pixels
  float pixelsPerUnit = 100.0f;  // world size of a SpriteRenderer: pixelSize / pixelsPerUnit
  glm::vec4 border{0.0f};        // left, bottom, right, top, in pixels: the fixed edges when sliced
};

}  // namespace plk
