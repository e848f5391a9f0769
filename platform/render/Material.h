#pragma once
#include <glm/vec4.hpp>
#include <memory>

#include "platform/render/Texture.h"

namespace plk {

// How a mesh is coloured. Each MeshRenderer owns its own, so recolouring one object never
// recolours another.
struct Material {
  glm::vec4 color{1.0f};                   // alpha below 1 draws blended, after the opaque objects
  bool lit = true;                         // directional shading; off for flat markers and glows
  std::shared_ptr<const Texture> texture;  // optional, multiplied with the colour
  // Share of the camera's background mixed into the colour as it is drawn, so a part takes on
  // the look of whatever sky it stands in while its own colour stays as set.
  float skyTint = 0.0f;
};

}  // namespace plk
