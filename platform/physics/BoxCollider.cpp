/*
 * Describes a box by its full extents; a changed size rebuilds a registered collider's shape.
 */
#include "platform/physics/BoxCollider.h"

namespace plk {

void BoxCollider::SetSize(const glm::vec3& size) {
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
  return {.kind = ColliderShape::Kind::Box, .size = size_};
}

}  // namespace plk
