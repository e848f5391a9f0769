#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <numbers>

namespace plk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

const Texture* Image::BuildLocal(std::vector<QuadVertex>& out, float) {
  if (color.a <= 0.0f) return nullptr;
  const glm::vec2 uvMin = sprite ? sprite->uvMin : glm::vec2(0.0f);
  const glm::vec2 uvMax = sprite ? sprite->uvMax : glm::vec2(1.0f);
  switch (type) {
    case Type::Simple:
      AppendRect(out, RectMin(), RectMax(), uvMin, uvMax, color);
      break;
    case Type::Sliced:
      BuildSliced(out);
      break;
    case Type::Filled:
      BuildFilled(out, uvMin, uvMax);
      break;
  }
  return sprite ? sprite->texture.get() : nullptr;
}

void Image::BuildSliced(std::vector<QuadVertex>& out) const {
  const glm::vec2 lo = RectMin(), hi = RectMax();
  if (!sprite || sprite->border == glm::vec4(0.0f)) {
    AppendRect(out, lo, hi, sprite ? sprite->uvMin : glm::vec2(0.0f),
               sprite ? sprite->uvMax : glm::vec2(1.0f), color);
    return;
  }
  // Borders in canvas units at 100 sprite pixels per unit, shrunk when the rectangle is smaller.
  const float toUnits = 100.0f / sprite->pixelsPerUnit;
  glm::vec4 b = sprite->border * toUnits;  // left, bottom, right, top
  const glm::vec2 span = hi - lo;
  const float sx = std::min(1.0f, span.x / std::max(1e-6f, b.x + b.z));
  const float sy = std::min(1.0f, span.y / std::max(1e-6f, b.y + b.w));
  b.x *= sx;
  b.z *= sx;
  b.y *= sy;
  b.w *= sy;
  const float xs[4] = {lo.x, lo.x + b.x, hi.x - b.z, hi.x};
  const float ys[4] = {lo.y, lo.y + b.y, hi.y - b.w, hi.y};
  // uv: v grows downward, so the bottom border sits at uvMax.y.
  const glm::vec2 uvSpan = sprite->uvMax - sprite->uvMin;
  const glm::vec2 px = uvSpan / sprite->pixelSize;
  const float us[4] = {sprite->uvMin.x, sprite->uvMin.x + sprite->border.x * px.x,
                       sprite->uvMax.x - sprite->border.z * px.x, sprite->uvMax.x};
  const float vs[4] = {sprite->uvMax.y, sprite->uvMax.y - sprite->border.y * px.y,
                       sprite->uvMin.y + sprite->border.w * px.y, sprite->uvMin.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      AppendRect(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                 {us[i + 1], vs[j]}, color);
    }
}

void Image::BuildFilled(std::vector<QuadVertex>& out, glm::vec2 uvMin, glm::vec2 uvMax) const {
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  const glm::vec2 lo = RectMin(), hi = RectMax();
  // uv of a point given as a fraction of the rectangle from its bottom-left corner.
  auto uvAt = [&](glm::vec2 f) {
    return glm::vec2(uvMin.x + (uvMax.x - uvMin.x) * f.x, uvMax.y + (uvMin.y - uvMax.y) * f.y);
  };
  auto vertex = [&](glm::vec2 f) {
    return QuadVertex{{glm::mix(lo, hi, f), 0.0f}, uvAt(f), color};
  };

  if (fillMethod != FillMethod::Radial360) {
    glm::vec2 f0(0.0f), f1(1.0f);
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    if (fillOrigin == 0)
      f1[axis] = fill;
    else
      f0[axis] = 1.0f - fill;
    const glm::vec2 uv0 = uvAt(f0), uv1 = uvAt(f1);
    AppendRect(out, glm::mix(lo, hi, f0), glm::mix(lo, hi, f1), {uv0.x, uv1.y}, {uv1.x, uv0.y},
               color);
    return;
  }

  // Radial: a fan from the centre over the swept angle, angles measured on the unit square
  // (so each eighth of the fill reaches the next corner or edge middle).
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = kStart[std::clamp(fillOrigin, 0, 3)] * kPi / 180.0f;
  const float sweep = (fillClockwise ? -1.0f : 1.0f) * fill * 2.0f * kPi;
  auto edgePoint = [](float a) {
    const glm::vec2 d(std::cos(a), std::sin(a));
    const float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return glm::vec2(0.5f) + d * t;
  };
  const glm::vec2 centre(0.5f);
  // Split the sweep at every corner (odd multiples of 45 degrees) so each piece is one triangle.
  float a = start;
  const float end = start + sweep;
  const float dir = sweep < 0.0f ? -1.0f : 1.0f;
  while ((end - a) * dir > 1e-6f) {
    const float k = (a * 4.0f / kPi - 1.0f) / 2.0f;  // corners at k integer
    float next = dir > 0 ? (std::floor(k + 1e-4f) + 1.0f) : (std::ceil(k - 1e-4f) - 1.0f);
    next = (next * 2.0f + 1.0f) * kPi / 4.0f;
    if ((next - end) * dir > 0.0f) next = end;
    const glm::vec2 p0 = edgePoint(a), p1 = edgePoint(next);
    if (dir > 0)
      out.insert(out.end(), {vertex(centre), vertex(p0), vertex(p1)});
    else
      out.insert(out.end(), {vertex(centre), vertex(p1), vertex(p0)});
    a = next;
  }
}

}  // namespace plk
