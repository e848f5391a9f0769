#include "platform/render/Mesh.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <numeric>

#include "platform/render/ResourceSerial.h"

namespace plk {
namespace {

bool Before(const glm::vec3& a, const glm::vec3& b) {
  if (a.x < b.x || b.x < a.x) return a.x < b.x;
  if (a.y < b.y || b.y < a.y) return a.y < b.y;
  return a.z < b.z;
}

// Faces keep their own copies of shared corners (one normal each), so edges match by position:
// the edges as they run must be the same set as the edges run backwards. Corners are numbered by
// position first, so an edge is one number and the sets sort as numbers.
bool IsClosed(const std::vector<MeshVertex>& vertices, const std::vector<uint16_t>& indices) {
  if (indices.empty()) return false;
  std::vector<uint32_t> byPosition(vertices.size());
  std::iota(byPosition.begin(), byPosition.end(), 0u);
  std::sort(byPosition.begin(), byPosition.end(), [&](uint32_t a, uint32_t b) {
    return Before(vertices[a].position, vertices[b].position);
  });
  std::vector<uint64_t> place(vertices.size());
  uint64_t at = 0;
  for (size_t i = 0; i < byPosition.size(); ++i) {
    if (i > 0 && Before(vertices[byPosition[i - 1]].position, vertices[byPosition[i]].position))
      ++at;
    place[byPosition[i]] = at;
  }
  std::vector<uint64_t> forward, backward;
  forward.reserve(indices.size());
  backward.reserve(indices.size());
  for (size_t t = 0; t < indices.size(); t += 3)
    for (size_t k = 0; k < 3; ++k) {
      const uint64_t a = place[indices[t + k]], b = place[indices[t + (k + 1) % 3]];
      forward.push_back(a << 32 | b);
      backward.push_back(b << 32 | a);
    }
  std::sort(forward.begin(), forward.end());
  std::sort(backward.begin(), backward.end());
  return forward == backward;
}

}  // namespace

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint16_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), serial_(NextResourceSerial()) {
  assert(indices_.size() % 3 == 0);
  if (!vertices_.empty()) bounds_ = {vertices_[0].position, vertices_[0].position};
  for (const MeshVertex& v : vertices_) bounds_.Encapsulate(v.position);
  closed_ = IsClosed(vertices_, indices_);
}

}  // namespace plk
