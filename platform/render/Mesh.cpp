#include "platform/render/Mesh.h"

#include <algorithm>
#include <cassert>
#include <tuple>

#include "platform/render/ResourceSerial.h"

namespace plk {
namespace {

using Point = std::tuple<float, float, float>;
using Edge = std::pair<Point, Point>;

Point At(const std::vector<MeshVertex>& vertices, uint16_t i) {
  const glm::vec3& p = vertices[i].position;
  return {p.x, p.y, p.z};
}

// Faces keep their own copies of shared corners (one normal each), so edges match by position:
// the edges as they run must be the same set as the edges run backwards.
bool IsClosed(const std::vector<MeshVertex>& vertices, const std::vector<uint16_t>& indices) {
  if (indices.empty()) return false;
  std::vector<Edge> forward, backward;
  forward.reserve(indices.size());
  backward.reserve(indices.size());
  for (size_t t = 0; t < indices.size(); t += 3)
    for (size_t k = 0; k < 3; ++k) {
      const Point a = At(vertices, indices[t + k]), b = At(vertices, indices[t + (k + 1) % 3]);
      forward.emplace_back(a, b);
      backward.emplace_back(b, a);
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
