/*
 * Describes a sphere by its radius and calls ShapeChanged only when that radius differs.
 */
#include "platform/physics/SphereCollider.h"

namespace plk {

void SphereCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
  return {.kind = ColliderShape::Kind::Sphere, .radius = radius_};
}

}  // namespace plk
