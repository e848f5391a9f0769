#pragma once
// Bullet shapes built from a collider's ColliderShape at its node's world scale. Kept apart from
// the bodies so that what a collider collides as (margins, hulls for meshes on bodies, the mesh
// arrays shared with the collider) is decided in one place.
#include <glm/vec3.hpp>

namespace plk {

struct PhysicsObject;

// Replaces the object's shape with one built from its collider at `obj.scale`; none without a
// collider or with no geometry to build from.
void BuildShape(PhysicsObject& obj);
// Fits the object's shape to a new world scale without rebuilding it.
void ScaleShape(PhysicsObject& obj, const glm::vec3& scale);

}  // namespace plk
