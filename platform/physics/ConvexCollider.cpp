/*
 * Stores the hull's points and describes them as a Convex shape, announcing each replacement.
 */
#include "platform/physics/ConvexCollider.h"

namespace plk {

void ConvexCollider::SetPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  ShapeChanged();
}

ColliderShape ConvexCollider::Shape() const {
  return {.kind = ColliderShape::Kind::Convex, .points = points_};
}

}  // namespace plk
