#include "platform/render/Bounds.h"

#include <cmath>

namespace plk {

Bounds Bounds::Transformed(const glm::mat4& m) const {
  // Arvo's method: the new extents are the old ones through the absolute linear part.
  const glm::vec3 c = Center();
  const glm::vec3 e = Extents();
  const glm::vec3 nc = glm::vec3(m * glm::vec4(c, 1.0f));
  glm::vec3 ne(0.0f);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) ne[row] += std::fabs(m[col][row]) * e[col];
  return {nc - ne, nc + ne};
}

}  // namespace plk
