/*
 * Keeps a triangle mesh and describes its shape.
 */
#include "platform/physics/MeshCollider.h"

namespace plk {

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Called once both arrays are replaced, so new indices never meet old vertices.
  ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
  return {.kind = ColliderShape::Kind::Mesh, .points = vertices_, .indices = indices_};
}

}  // namespace plk
