#include "platform/ui/IconPainter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <numbers>
#include <utility>
#include <vector>

namespace plk {
namespace sdf {

Sdf Circle(glm::vec2 c, float r) {
  return [=](glm::vec2 p) { return glm::length(p - c) - r; };
}

Sdf Box(glm::vec2 c, glm::vec2 half, float radius) {
  return [=](glm::vec2 p) {
    // Adding the radius back keeps the rounded corners within the half extents: with half 0.3 and
    // radius 0.1, the flat side still lies 0.3 from the centre.
    const glm::vec2 q = glm::abs(p - c) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Sdf Segment(glm::vec2 a, glm::vec2 b, float hw) {
  return [=](glm::vec2 p) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - hw;
  };
}

// Takes the nearest edge's distance, with the sign from counting crossings, so either winding
// works. The last point joins the first; neighbouring points must differ, as each edge divides by
// its squared length.
Sdf Polygon(std::span<const glm::vec2> points) {
  std::vector<glm::vec2> v(points.begin(), points.end());
  return [v](glm::vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const glm::vec2 e = v[j] - v[i], w = p - v[i];
      const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      if ((v[i].y > p.y) != (v[j].y > p.y) &&
          p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
  };
}

Sdf Ring(glm::vec2 c, float r, float hw) {
  return [=](glm::vec2 p) { return std::fabs(glm::length(p - c) - r) - hw; };
}

Sdf Union(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf cut) {
  return [a = std::move(a), cut = std::move(cut)](glm::vec2 p) { return std::max(a(p), -cut(p)); };
}

Sdf Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Outline(Sdf a, float hw) {
  return [a = std::move(a), hw](glm::vec2 p) { return std::fabs(a(p)) - hw; };
}

Sdf Grow(Sdf a, float by) {
  return [a = std::move(a), by](glm::vec2 p) { return a(p) - by; };
}

Sdf Rotate(Sdf a, glm::vec2 c, float degrees) {
  const float r = -degrees * std::numbers::pi_v<float> / 180.0f;
  const float cs = std::cos(r), sn = std::sin(r);
  return [a = std::move(a), c, cs, sn](glm::vec2 p) {
    const glm::vec2 q = p - c;
    return a(c + glm::vec2(q.x * cs - q.y * sn, q.x * sn + q.y * cs));
  };
}

}  // namespace sdf

namespace {

// std::lround for the non-negative values here, without the library call: the sum is exact in
// double, and truncation is then the floor of it.
uint8_t ToByte(float scaled) {
  return static_cast<uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5));
}

}  // namespace

void IconPainter::Fill(const Sdf& shape, const glm::vec4& color, float softness) {
  const float edge = 1.0f + softness * size_;  // in pixels
  FillBlock(shape, color, edge, 0, 0,
            static_cast<int>(std::bit_ceil(static_cast<unsigned>(size_))));
}

// A shape's distance changes by at most the distance moved (every shape and combination here keeps
// that), so one sample at a block's centre says whether all of it is outside or all inside, and
// only the blocks across an edge are sampled pixel by pixel. The pixels are the same either way.
void IconPainter::FillBlock(const Sdf& shape, const glm::vec4& color, float edge, int x0, int y0,
                            int n) {
  if (x0 >= size_ || y0 >= size_) return;
  if (n > kLeafPixels) {
    const float centreX = x0 + n * 0.5f, centreY = y0 + n * 0.5f;
    const float d = shape(glm::vec2(centreX / size_, 1.0f - centreY / size_)) * size_;
    // The farthest pixel centre, and half a pixel more for the samples' rounding.
    const float reach = (n - 1) * 0.5f * std::numbers::sqrt2_v<float> + 0.5f;
    if (d - reach >= edge * 0.5f) return;
    if (d + reach <= -edge * 0.5f) {
      // An opaque colour at full coverage hides what is under it: the blend gives its own bytes.
      const uint8_t opaque[4] = {ToByte(std::clamp(color.r, 0.0f, 1.0f) * 255.0f),
                                 ToByte(std::clamp(color.g, 0.0f, 1.0f) * 255.0f),
                                 ToByte(std::clamp(color.b, 0.0f, 1.0f) * 255.0f), 255};
      for (int y = y0; y < std::min(y0 + n, size_); ++y)
        for (int x = x0; x < std::min(x0 + n, size_); ++x) {
          if (color.a == 1.0f)
            std::memcpy(Pixel(x, y), opaque, 4);
          else
            Blend(x, y, color, 1.0f);
        }
      return;
    }
    const int half = n / 2;
    FillBlock(shape, color, edge, x0, y0, half);
    FillBlock(shape, color, edge, x0 + half, y0, half);
    FillBlock(shape, color, edge, x0, y0 + half, half);
    FillBlock(shape, color, edge, x0 + half, y0 + half, half);
    return;
  }
  for (int y = y0; y < std::min(y0 + n, size_); ++y)
    for (int x = x0; x < std::min(x0 + n, size_); ++x) {
      const glm::vec2 p((x + 0.5f) / size_, 1.0f - (y + 0.5f) / size_);
      const float d = shape(p) * size_;
      const float coverage = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
      if (coverage > 0.0f) Blend(x, y, color, coverage);
    }
}

uint8_t* IconPainter::Pixel(int x, int y) {
  return image_ + (static_cast<size_t>(origin_.y + y) * imageWidth_ + origin_.x + x) * 4;
}

void IconPainter::Blend(int x, int y, const glm::vec4& color, float coverage) {
  uint8_t* px = Pixel(x, y);
  const float sa = color.a * coverage;
  const float da = px[3] / 255.0f;
  const float oa = sa + da * (1.0f - sa);
  for (int i = 0; i < 3; ++i) {
    const float c = (color[i] * sa + px[i] / 255.0f * da * (1.0f - sa)) / oa;
    px[i] = ToByte(std::clamp(c, 0.0f, 1.0f) * 255.0f);
  }
  px[3] = ToByte(oa * 255.0f);
}

}  // namespace plk
