#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <glm/geometric.hpp>
#include <utility>
#include <vector>

namespace plk {
namespace {

// u and w are half-edges, so the face spans twice their length. They must not be zero or parallel,
// or the cross product has no direction to normalise.
void AddFace(std::vector<MeshVertex>& v, std::vector<uint16_t>& idx, glm::vec3 centre, glm::vec3 u,
             glm::vec3 w) {
  // u x w is the outward normal; the corners run counter-clockwise around it.
  const glm::vec3 n = glm::normalize(glm::cross(u, w));
  const auto base = static_cast<uint16_t>(v.size());
  v.push_back({centre - u - w, n, {0.0f, 1.0f}});
  v.push_back({centre + u - w, n, {1.0f, 1.0f}});
  v.push_back({centre + u + w, n, {1.0f, 0.0f}});
  v.push_back({centre - u + w, n, {0.0f, 0.0f}});
  idx.insert(idx.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                         base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

std::shared_ptr<const Mesh> MakeBox(const glm::vec3& size) {
  const glm::vec3 h = size * 0.5f;
  std::vector<MeshVertex> v;
  std::vector<uint16_t> idx;
  const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
  // Each u, w pair is picked so that u x w points the same way as the centre: for the front, -x
  // cross y gives -z. Swapping a pair would turn that face inward.
  AddFace(v, idx, -z, -x, y);  // front (-z)
  AddFace(v, idx, z, x, y);    // back
  AddFace(v, idx, y, x, -z);   // top
  AddFace(v, idx, -y, x, z);   // bottom
  AddFace(v, idx, x, -z, y);   // right
  AddFace(v, idx, -x, z, y);   // left
  return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

std::shared_ptr<const Mesh> MakeExtruded(std::span<const glm::vec2> outline, float depth) {
  assert(outline.size() >= 3 && SignedArea(outline) > 0.0f);
  const std::vector<uint16_t> cap = Triangulate(outline);
  const float zf = -depth * 0.5f, zb = depth * 0.5f;
  const size_t n = outline.size();
  std::vector<MeshVertex> v;
  std::vector<uint16_t> idx;
  v.reserve(n * 6);
  idx.reserve(cap.size() * 2 + n * 6);

  auto capUv = [](glm::vec2 p) { return glm::vec2(p.x + 0.5f, 0.5f - p.y); };
  for (const glm::vec2& p : outline) v.push_back({{p, zf}, {0, 0, -1}, capUv(p)});
  for (const glm::vec2& p : outline) v.push_back({{p, zb}, {0, 0, 1}, capUv(p)});
  // The outline winds counter-clockwise around +z, so the front cap takes each triangle reversed.
  for (size_t t = 0; t < cap.size(); t += 3) {
    idx.insert(idx.end(), {cap[t], cap[t + 2], cap[t + 1]});
    const auto b = static_cast<uint16_t>(n);
    idx.insert(idx.end(), {static_cast<uint16_t>(cap[t] + b), static_cast<uint16_t>(cap[t + 1] + b),
                           static_cast<uint16_t>(cap[t + 2] + b)});
  }
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
    const glm::vec2 e = b - a;
    const float len = glm::length(e);
    if (len <= 0.0f) continue;
    const glm::vec3 normal(e.y / len, -e.x / len, 0.0f);
    const auto base = static_cast<uint16_t>(v.size());
    v.push_back({{a, zf}, normal, {0, 1}});
    v.push_back({{b, zf}, normal, {1, 1}});
    v.push_back({{b, zb}, normal, {1, 0}});
    v.push_back({{a, zb}, normal, {0, 0}});
    idx.insert(idx.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                           base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
  }
  assert(v.size() < 65536);
  return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

}  // namespace

std::shared_ptr<const Mesh> MeshFactory::Box(const glm::vec3& size) {
  // Equal boxes share one mesh, so that the renderer draws them all as instances of it.
  static std::vector<std::pair<glm::vec3, std::shared_ptr<const Mesh>>> made;
  // Sizes match by exact float equality and entries are never dropped, so a size that varies
  // continuously would grow this list and slow the search.
  for (const auto& [s, mesh] : made)
    if (s == size) return mesh;
  made.emplace_back(size, MakeBox(size));
  return made.back().second;
}

// Each call makes a new mesh with a new serial, so repeated users share a GPU copy only through
// SharedQuad.
std::shared_ptr<const Mesh> MeshFactory::Quad() {
  std::vector<MeshVertex> v;
  std::vector<uint16_t> idx;
  AddFace(v, idx, glm::vec3(0.0f), glm::vec3(-0.5f, 0, 0), glm::vec3(0, 0.5f, 0));
  // Facing -z, the face's own corner order runs right to left on screen; take uv from the position
  // instead, so (0,0) is the top-left corner as the camera sees it.
  for (MeshVertex& m : v) m.uv = {m.position.x + 0.5f, 0.5f - m.position.y};
  return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

std::shared_ptr<const Mesh> MeshFactory::Extrude(std::span<const glm::vec2> outline, float depth) {
  // Every load of the scene extrudes the same few outlines: each is built once and shared.
  struct Made {
    std::vector<glm::vec2> outline;
    float depth;
    std::shared_ptr<const Mesh> mesh;
  };
  static std::vector<Made> made;
  // std::equal: the browser build's libc++ has no std::ranges::equal.
  for (const Made& m : made)
    if (m.depth == depth &&
        std::equal(m.outline.begin(), m.outline.end(), outline.begin(), outline.end()))
      return m.mesh;
  made.push_back({{outline.begin(), outline.end()}, depth, MakeExtruded(outline, depth)});
  return made.back().mesh;
}

std::shared_ptr<const Mesh> MeshFactory::UnitBox() { return Box(glm::vec3(1.0f)); }

std::shared_ptr<const Mesh> MeshFactory::SharedQuad() {
  static const std::shared_ptr<const Mesh> quad = Quad();
  return quad;
}

std::shared_ptr<const Mesh> MeshFactory::Piece(PieceShape shape) {
  // The first call builds every shape; the enum's values serve as indices, so they must run from 0
  // to kPieceShapeCount - 1.
  static const std::array<std::shared_ptr<const Mesh>, kPieceShapeCount> pieces = [] {
    std::array<std::shared_ptr<const Mesh>, kPieceShapeCount> a;
    for (int i = 0; i < kPieceShapeCount; ++i)
      a[i] = Extrude(PieceOutline(static_cast<PieceShape>(i)), kPieceDepth);
    return a;
  }();
  return pieces[static_cast<size_t>(shape)];
}

}  // namespace plk
