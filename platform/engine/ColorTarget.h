#pragma once
#include <glm/vec4.hpp>

namespace plk {

// Implemented by components that carry a colour a tween can animate (materials, images, labels).
class ColorTarget {
 public:
  virtual glm::vec4 GetColor() const = 0;
  virtual void SetColor(const glm::vec4& rgba) = 0;

 protected:
  ~ColorTarget() = default;
};

}  // namespace plk
