/*
 * Lists the corners of each piece shape in whatever coordinates suit it, then brings them all to
 * one common size and winding and derives their convex hulls. Outlines and hulls are worked out
 * together the first time either is asked for and kept in one static table, so later calls only
 * index into it and hand out references. The polygon helpers at the end serve that build and
 * outside callers alike, and Triangulate works afresh on each call. Winding ties the steps
 * together: the ear test in Triangulate takes a left turn for a convex corner, so it relies on
 * counter-clockwise input.
 */
#include "platform/render/PieceShapes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/common.hpp>
#include <numbers>

namespace plk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

glm::vec2 Polar(float degrees, float radius, glm::vec2 centre = {0.0f, 0.0f}) {
  const float a = degrees * kPi / 180.0f;
  return centre + radius * glm::vec2(std::cos(a), std::sin(a));
}

// Points along a circle from `fromDeg` to `toDeg` (either direction), both ends included.
void AddArc(std::vector<glm::vec2>& out, glm::vec2 centre, float radius, float fromDeg, float toDeg,
            int segments) {
  for (int i = 0; i <= segments; ++i)
    out.push_back(Polar(fromDeg + (toDeg - fromDeg) * i / segments, radius, centre));
}

// Corners in drawing order, without repeating the first at the end. Size, position and direction
// are free here, because NormalisedOutline settles all three.
std::vector<glm::vec2> RawOutline(PieceShape shape) {
  std::vector<glm::vec2> p;
  switch (shape) {
    case PieceShape::Circle:
      // 40 steps of 9 degrees stop at 351, so the start point is not added twice.
      for (int i = 0; i < 40; ++i) p.push_back(Polar(i * 9.0f, 0.5f));
      break;
    case PieceShape::Square:
      p = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
      break;
    case PieceShape::Triangle:
      p = {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, std::sqrt(3.0f) * 0.5f}};
      break;
    case PieceShape::Pentagon:
      for (int i = 0; i < 5; ++i) p.push_back(Polar(90.0f + 72.0f * i, 0.5f));
      break;
    case PieceShape::Arc:  // the upper half of a thick ring
      AddArc(p, {0, 0}, 1.0f, 0.0f, 180.0f, 24);
      // The inner edge runs backwards, so the two arcs join into a single closed loop of 25 + 25
      // points.
      AddArc(p, {0, 0}, 0.6f, 180.0f, 0.0f, 24);
      break;
    case PieceShape::Line:
      p = {{-0.5f, -0.11f}, {0.5f, -0.11f}, {0.5f, 0.11f}, {-0.5f, 0.11f}};
      break;
    case PieceShape::Arrow:  // pointing right
      p = {{-0.5f, -0.12f}, {0.1f, -0.12f}, {0.1f, -0.32f}, {0.5f, 0.0f},
           {0.1f, 0.32f},   {0.1f, 0.12f},  {-0.5f, 0.12f}};
      break;
    case PieceShape::Pie:  // three quarters of a disc, the missing slice facing right
      p.push_back({0.0f, 0.0f});
      AddArc(p, {0, 0}, 0.5f, 45.0f, 315.0f, 30);
      break;
    case PieceShape::SemiCircle:
      AddArc(p, {0, 0}, 0.5f, 0.0f, 180.0f, 24);
      break;
    case PieceShape::SemiEllipse:
      AddArc(p, {0, 0}, 0.5f, 0.0f, 180.0f, 24);
      for (glm::vec2& q : p) q.y *= 0.6f;
      break;
    case PieceShape::Star:
      for (int i = 0; i < 10; ++i) p.push_back(Polar(90.0f + 36.0f * i, i % 2 ? 0.2f : 0.5f));
      break;
    case PieceShape::Trapezium:
      p = {{-0.5f, -0.3f}, {0.5f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}};
      break;
    case PieceShape::Heart:
      // Starts at the notch on top and heads right, which is clockwise; NormalisedOutline turns it
      // round.
      for (int i = 0; i < 48; ++i) {
        const float t = 2.0f * kPi * i / 48.0f;
        const float s = std::sin(t);
        p.push_back({16.0f * s * s * s, 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) -
                                            2.0f * std::cos(3 * t) - std::cos(4 * t)});
      }
      break;
    case PieceShape::Crescent: {
      // A disc minus a smaller one shifted right; the two circles cross at x = 0.625.
      const float outerDeg = std::atan2(0.78062f, 0.625f) * 180.0f / kPi;
      // The same crossing seen from the smaller circle's centre: 0.625 - 0.45 = 0.175.
      const float innerDeg = std::atan2(0.78062f, 0.175f) * 180.0f / kPi;
      AddArc(p, {0, 0}, 1.0f, outerDeg, 360.0f - outerDeg, 28);
      AddArc(p, {0.45f, 0.0f}, 0.8f, 360.0f - innerDeg, innerDeg, 20);
      // 28 segments give 29 points, indices 0 to 28, so this index must change with the outer
      // arc's segment count.
      p.erase(p.begin() + 29);  // the inner arc starts where the outer one ends
      p.pop_back();             // ... and ends where it began
      break;
    }
    case PieceShape::Cross: {
      const float a = 0.17f;
      p = {{-a, -0.5f}, {a, -0.5f}, {a, -a}, {0.5f, -a}, {0.5f, a},   {a, a},
           {a, 0.5f},   {-a, 0.5f}, {-a, a}, {-0.5f, a}, {-0.5f, -a}, {-a, -a}};
      break;
    }
    case PieceShape::Kite:
      p = {{0.0f, -0.5f}, {0.35f, 0.15f}, {0.0f, 0.5f}, {-0.35f, 0.15f}};
      break;
  }
  return p;
}

std::vector<glm::vec2> NormalisedOutline(PieceShape shape) {
  std::vector<glm::vec2> p = RawOutline(shape);
  glm::vec2 lo = p[0], hi = p[0];
  for (const glm::vec2& q : p) {
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  const glm::vec2 centre = (lo + hi) * 0.5f;
  const float scale = 1.0f / std::max(hi.x - lo.x, hi.y - lo.y);
  for (glm::vec2& q : p) q = (q - centre) * scale;
  if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
  return p;
}

// Twice the signed area of triangle o, a, b: positive when the path turns left at a, zero when the
// three are in line.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c counter-clockwise; points on an edge count as inside.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

struct ShapeTables {
  std::array<std::vector<glm::vec2>, kPieceShapeCount> outlines;
  std::array<std::vector<glm::vec2>, kPieceShapeCount> hulls;
  ShapeTables() {
    for (int i = 0; i < kPieceShapeCount; ++i) {
      outlines[i] = NormalisedOutline(static_cast<PieceShape>(i));
      // Taken from the finished outline, so hull and outline share the same centre and scale.
      hulls[i] = ConvexHull(outlines[i]);
    }
  }
};

const ShapeTables& Tables() {
  static const ShapeTables tables;
  return tables;
}

}  // namespace

std::string_view PieceShapeName(PieceShape shape) {
  // Indexed by the enum's value, so the names must keep its order.
  static constexpr std::array<std::string_view, kPieceShapeCount> kNames = {
      "Circle",     "Square",      "Triangle", "Pentagon",  "Arc",   "Line",     "Arrow", "Pie",
      "SemiCircle", "SemiEllipse", "Star",     "Trapezium", "Heart", "Crescent", "Cross", "Kite"};
  return kNames[static_cast<size_t>(shape)];
}

const std::vector<glm::vec2>& PieceOutline(PieceShape shape) {
  return Tables().outlines[static_cast<size_t>(shape)];
}

const std::vector<glm::vec2>& PieceHull(PieceShape shape) {
  return Tables().hulls[static_cast<size_t>(shape)];
}

// Shoelace sum, positive for counter-clockwise: each edge of a centred 1 x 1 square adds 0.5,
// giving 2, halved to 1.
float SignedArea(std::span<const glm::vec2> polygon) {
  float twice = 0.0f;
  for (size_t i = 0, n = polygon.size(); i < n; ++i) {
    const glm::vec2 a = polygon[i], b = polygon[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

std::vector<glm::vec2> ConvexHull(std::span<const glm::vec2> points) {
  std::vector<glm::vec2> pts(points.begin(), points.end());
  std::sort(pts.begin(), pts.end(),
            [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Equal points are neighbours after the sort, which is what unique needs.
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  // Andrew's monotone chain; collinear points are dropped.
  std::vector<glm::vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 1e-7f) --k;
    hull[k++] = pts[i];
  }
  // The way back along the upper side. `lower` keeps the finished lower chain from being popped,
  // and the rightmost point is skipped as it is already in.
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 1e-7f) --k;
    hull[k++] = pts[i];
  }
  // The way back ends on the first point again, so that copy is cut off.
  hull.resize(k - 1);
  return hull;
}

// A square 0, 1, 2, 3 loses corner 0 first, giving 3, 0, 1, and the remaining three give 1, 2, 3.
std::vector<uint16_t> Triangulate(std::span<const glm::vec2> polygon) {
  const size_t n = polygon.size();
  assert(n >= 3 && n < 65535);
  std::vector<uint16_t> out;
  out.reserve((n - 2) * 3);
  // Indices of the corners not yet cut away, still in polygon order.
  std::vector<uint16_t> left(n);
  for (size_t i = 0; i < n; ++i) left[i] = static_cast<uint16_t>(i);

  while (left.size() > 3) {
    const size_t m = left.size();
    bool clipped = false;
    for (size_t i = 0; i < m && !clipped; ++i) {
      const uint16_t ia = left[(i + m - 1) % m], ib = left[i], ic = left[(i + 1) % m];
      const glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if (Cross(a, b, c) <= 0.0f) continue;  // reflex or flat corner: not an ear
      bool empty = true;
      for (size_t j = 0; j < m && empty; ++j) {
        const uint16_t ij = left[j];
        if (ij == ia || ij == ib || ij == ic) continue;
        const glm::vec2 q = polygon[ij];
        // A point lying exactly on one of the ear's corners would count as inside and block it.
        if (q == a || q == b || q == c) continue;
        if (InTriangle(q, a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) {
      // Only flat corners remain (collinear points): drop one without emitting a triangle.
      size_t flat = 0;
      for (size_t i = 0; i < m; ++i) {
        const glm::vec2 a = polygon[left[(i + m - 1) % m]], b = polygon[left[i]],
                        c = polygon[left[(i + 1) % m]];
        if (std::fabs(Cross(a, b, c)) <= 1e-9f) {
          flat = i;
          break;
        }
      }
      // Each round removes one index, here or by clipping, so the loop ends.
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(flat));
    }
  }
  // A flat last triangle is left out, so the result can hold fewer than n - 2 triples.
  if (Cross(polygon[left[0]], polygon[left[1]], polygon[left[2]]) > 0.0f)
    out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

}  // namespace plk
