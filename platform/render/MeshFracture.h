#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace plk {

// One convex piece of a broken mesh, ready to become a child node of the fractured version.
struct MeshFragment {
  std::shared_ptr<const Mesh> mesh;  // flat-shaded, centred on the piece's centroid
  glm::vec3 offset{0.0f};       // that centroid in the whole mesh's space: the child's position
  std::vector<glm::vec3> hull;  // corners around the centroid: the ConvexCollider's points
  float volume = 0.0f;
};

// Breaks the convex hull of a mesh into convex pieces by seeded random plane cuts. Work done at
// load: the fractured versions are built once and then copied or pooled.
class MeshFracture {
 public:
  // The shade of the faces a break cuts through, against 1 on the mesh's own surface: a quarter
  // darker reads as the same material's inside under the same light, however the part is
  // coloured, yet still apart from a piece's outer faces turned the same way.
  static constexpr float kCutShade = 0.75f;
  // `count` pieces (at least 1) whose volumes add up to the hull's; the same mesh, count and seed
  // always give the same pieces. Each cut splits the largest piece across its longest side, near
  // its centroid, so the pieces come out of comparable size rather than as slivers.
  static std::vector<MeshFragment> Split(const Mesh& mesh, int count, uint64_t seed);
  // Split's pieces of a shared mesh, cut once per process for each mesh, count and seed: every
  // load of a scene breaks the same meshes the same way.
  static std::shared_ptr<const std::vector<MeshFragment>> Shared(
      const std::shared_ptr<const Mesh>& mesh, int count, uint64_t seed);
};

}  // namespace plk
