#pragma once
#include <cstdint>
#include <span>

#include "platform/engine/SceneMemory.h"
#include "platform/physics/Collider.h"

namespace plk {

// A triangle mesh in its node's space (spikes). Meant for colliders without a Body; on a Body it
// collides as the convex hull of its vertices.
class MeshCollider final : public Collider {
 public:
  MeshCollider() = default;
  // The mesh is copied into the scene's memory, which a reload reuses.
  MeshCollider(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices)
      : vertices_(vertices.begin(), vertices.end()), indices_(indices.begin(), indices.end()) {}

  std::span<const glm::vec3> Vertices() const { return vertices_; }
  std::span<const uint32_t> Indices() const { return indices_; }
  // `indices` holds three vertex indices per triangle.
  void SetMesh(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices);

 protected:
  ColliderShape Shape() const override;

 private:
  SceneVector<glm::vec3> vertices_;
  SceneVector<uint32_t> indices_;
};

}  // namespace plk
