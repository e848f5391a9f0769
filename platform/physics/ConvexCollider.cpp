/*
 * Copies hull points in and lends them out as a view, valid until the next SetPoints.
 */
#include "platform/physics/ConvexCollider.h"

namespace plk {

void ConvexCollider::SetPoints(std::span<const glm::vec3> points) {
  points_.assign(points.begin(), points.end());
  ShapeChanged();
}

ColliderShape ConvexCollider::Shape() const {
  return {.kind = ColliderShape::Kind::Convex, .points = points_};
}

}  // namespace plk
