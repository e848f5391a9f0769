/*
 * Copies a triangle mesh in and lends it out as two views.
 */
#include "platform/physics/MeshCollider.h"

namespace plk {

void MeshCollider::SetMesh(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices) {
  vertices_.assign(vertices.begin(), vertices.end());
  indices_.assign(indices.begin(), indices.end());
  // Comes after both assignments, so no rebuild pairs new vertices with old indices.
  ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
  return {.kind = ColliderShape::Kind::Mesh, .points = vertices_, .indices = indices_};
}

}  // namespace plk
