#pragma once
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"

namespace plk {

// A triangle mesh in its node's space (spikes). Meant for colliders without a Body; on a Body it
// collides as the convex hull of its vertices.
class MeshCollider final : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices)
      : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  // `indices` holds three vertex indices per triangle.
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);

 protected:
  ColliderShape Shape() const override;

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace plk
