#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/render/Bounds.h"

namespace plk {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 0.0f, -1.0f};
  glm::vec2 uv{0.0f};
  // Multiplies the instance's colour on this vertex: 1 on a mesh's own surface, less on the
  // faces a fracture cuts, so a piece shows its inside in a shade of whatever colour it is given.
  float shade = 1.0f;
};

// Immutable triangle geometry, shared between renderers through shared_ptr (back ends keep their
// GPU copy keyed by Serial and free it once the last owner is gone). Triangles wind
// counter-clockwise seen from outside.
class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  Mesh(std::vector<MeshVertex> vertices, std::vector<uint16_t> indices);

  const std::vector<MeshVertex>& Vertices() const { return vertices_; }
  const std::vector<uint16_t>& Indices() const { return indices_; }
  // Local-space box around every vertex.
  const Bounds& LocalBounds() const { return bounds_; }
  // Every edge is shared by two triangles running opposite ways (by position): a solid, whose
  // every pixel is covered by as many faces turned toward the camera as away from it.
  bool Closed() const { return closed_; }
  // Unique for the process's lifetime, never reused.
  uint64_t Serial() const { return serial_; }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<uint16_t> indices_;
  Bounds bounds_;
  bool closed_ = false;  // see Closed
  uint64_t serial_;
};

}  // namespace plk
