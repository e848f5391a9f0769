#include "platform/render/ScreenCover.h"

#include <bit>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace plk {

std::optional<glm::vec4> ScreenCover(const DrawList& list, const QuadBatch& quads, uint32_t first,
                                     const ViewPass& pass) {
  if (quads.texture || quads.blend != BlendMode::Alpha ||
      first + kCoverVertices > quads.firstVertex + quads.vertexCount)
    return std::nullopt;
  const QuadVertex* v = &list.vertices[first];
  glm::vec2 corner[kCoverVertices];
  glm::vec2 lo(1.0f), hi(-1.0f);
  for (uint32_t i = 0; i < kCoverVertices; ++i) {
    if (v[i].color != v[0].color) return std::nullopt;
    const glm::vec4 p = pass.overlayViewProjection * glm::vec4(v[i].position, 1.0f);
    if (p.w <= 0.0f) return std::nullopt;
    corner[i] = glm::vec2(p) / p.w;
    lo = glm::min(lo, corner[i]);
    hi = glm::max(hi, corner[i]);
  }
  // To a small share of a pixel: a cover laid out to fill the canvas lands on the view's edges,
  // and its triangles' shared corners on each other, only to the rounding of its transforms.
  constexpr float kNear = 1e-4f;
  if (lo.x > kNear - 1.0f || lo.y > kNear - 1.0f || hi.x < 1.0f - kNear || hi.y < 1.0f - kNear)
    return std::nullopt;
  const auto at = [](float a, float b) { return std::abs(a - b) <= kNear; };
  // Each triangle's corners, one bit a corner (x high: 1, y high: 2); it leaves one out.
  int left[2];
  for (int t = 0; t < 2; ++t) {
    int used = 0;
    for (int i = 3 * t; i < 3 * t + 3; ++i) {
      const bool xLow = at(corner[i].x, lo.x), xHigh = at(corner[i].x, hi.x);
      const bool yLow = at(corner[i].y, lo.y), yHigh = at(corner[i].y, hi.y);
      if (!(xLow || xHigh) || !(yLow || yHigh)) return std::nullopt;
      used |= 1 << ((xHigh ? 1 : 0) | (yHigh ? 2 : 0));
    }
    if (std::popcount(static_cast<unsigned>(used)) != 3) return std::nullopt;
    left[t] = std::countr_zero(static_cast<unsigned>(~used & 0xF));
  }
  // The corners left out are opposite: the triangles meet along a diagonal and cover it all.
  if ((left[0] ^ left[1]) != 3) return std::nullopt;
  return glm::clamp(v[0].color, 0.0f, 1.0f);
}

}  // namespace plk
