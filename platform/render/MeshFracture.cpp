#include "platform/render/MeshFracture.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Random.h"

namespace plk {
namespace {

// Cuts run in double precision: a piece is cut again and again, and float error would open
// cracks between neighbouring faces.
using Vec = glm::dvec3;

// A plane keeping the side where dot(normal, x) <= offset.
struct Plane {
  Vec normal;
  double offset;
};

struct Face {
  Vec normal;             // outward, unit length
  std::vector<Vec> loop;  // convex, counter-clockwise seen from outside
  bool cut = false;       // made by breaking the mesh, not part of its surface
};

using Solid = std::vector<Face>;

struct Mass {
  double volume = 0.0;
  Vec centroid{0.0};
};

bool Near(const Vec& a, const Vec& b, double eps) { return glm::length(a - b) <= eps; }

void AddUnique(std::vector<Vec>& points, const Vec& p, double eps) {
  for (const Vec& q : points)
    if (Near(p, q, eps)) return;
  points.push_back(p);
}

// Drops repeated and collinear corners, which would give zero-area triangles.
void Tidy(std::vector<Vec>& loop, double eps) {
  bool changed = true;
  while (changed && loop.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < loop.size(); ++i) {
      const Vec& prev = loop[(i + loop.size() - 1) % loop.size()];
      const Vec& next = loop[(i + 1) % loop.size()];
      const Vec& p = loop[i];
      const double span = glm::length(next - prev);
      if (Near(p, prev, eps) || glm::length(glm::cross(p - prev, next - prev)) <= eps * span) {
        loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
}

// Orders points lying on a plane counter-clockwise around its normal.
std::vector<Vec> Encircle(std::vector<Vec> points, const Vec& normal) {
  Vec centre(0.0);
  for (const Vec& p : points) centre += p;
  centre /= static_cast<double>(points.size());
  const Vec helper = std::abs(normal.x) < 0.9 ? Vec(1, 0, 0) : Vec(0, 1, 0);
  const Vec u = glm::normalize(glm::cross(helper, normal));
  const Vec v = glm::cross(normal, u);
  std::sort(points.begin(), points.end(), [&](const Vec& a, const Vec& b) {
    return std::atan2(glm::dot(a - centre, v), glm::dot(a - centre, u)) <
           std::atan2(glm::dot(b - centre, v), glm::dot(b - centre, u));
  });
  return points;
}

// The part of a convex solid on the kept side of a plane, closed by a cap on the plane; `cut`
// tells whether that cap is a break through the mesh or a side of its hull.
Solid Clip(const Solid& solid, const Plane& plane, double eps, bool cut) {
  Solid out;
  std::vector<Vec> cap;
  for (const Face& face : solid) {
    std::vector<Vec> loop;
    bool allOnPlane = true;
    const size_t n = face.loop.size();
    for (size_t i = 0; i < n; ++i) {
      const Vec& a = face.loop[i];
      const Vec& b = face.loop[(i + 1) % n];
      const double da = glm::dot(plane.normal, a) - plane.offset;
      const double db = glm::dot(plane.normal, b) - plane.offset;
      if (da <= eps) loop.push_back(a);
      if (std::abs(da) <= eps) {
        AddUnique(cap, a, eps);
      } else {
        allOnPlane = false;
      }
      if ((da < -eps && db > eps) || (da > eps && db < -eps)) {
        const Vec p = a + (b - a) * (da / (da - db));
        loop.push_back(p);
        AddUnique(cap, p, eps);
      }
    }
    // A face lying in the cut is replaced by the cap.
    if (allOnPlane) continue;
    Tidy(loop, eps);
    if (loop.size() >= 3) out.push_back({face.normal, std::move(loop), face.cut});
  }
  if (cap.size() >= 3) {
    std::vector<Vec> loop = Encircle(std::move(cap), plane.normal);
    Tidy(loop, eps);
    if (loop.size() >= 3) out.push_back({plane.normal, std::move(loop), cut});
  }
  return out;
}

Mass MassOf(const Solid& solid) {
  Mass m;
  Vec reference(0.0);
  size_t corners = 0;
  for (const Face& f : solid)
    for (const Vec& p : f.loop) {
      reference += p;
      ++corners;
    }
  if (corners == 0) return m;
  reference /= static_cast<double>(corners);
  // Tetrahedra from an inner point to each fan triangle of each face.
  for (const Face& f : solid)
    for (size_t i = 1; i + 1 < f.loop.size(); ++i) {
      const Vec a = f.loop[0] - reference, b = f.loop[i] - reference, c = f.loop[i + 1] - reference;
      const double v = glm::dot(a, glm::cross(b, c)) / 6.0;
      m.volume += v;
      m.centroid += v * (a + b + c) / 4.0;
    }
  m.centroid = m.volume > 0.0 ? reference + m.centroid / m.volume : reference;
  return m;
}

void Extent(const Solid& solid, Vec& lo, Vec& hi) {
  lo = Vec(INFINITY);
  hi = Vec(-INFINITY);
  for (const Face& f : solid)
    for (const Vec& p : f.loop) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
}

Solid BoxSolid(const Vec& lo, const Vec& hi) {
  const Vec c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                    {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  return {{{0, 0, -1}, {c[0], c[3], c[2], c[1]}}, {{0, 0, 1}, {c[4], c[5], c[6], c[7]}},
          {{0, -1, 0}, {c[0], c[1], c[5], c[4]}}, {{0, 1, 0}, {c[3], c[7], c[6], c[2]}},
          {{-1, 0, 0}, {c[0], c[4], c[7], c[3]}}, {{1, 0, 0}, {c[1], c[2], c[6], c[5]}}};
}

// The convex hull of the points as the box around them clipped by every supporting plane
// through three of them. Cubic in the point count, which stays small for the course's parts and
// the pieces, and it runs once per fractured version at load.
Solid HullSolid(const std::vector<Vec>& points, double eps) {
  Vec lo(INFINITY), hi(-INFINITY);
  for (const Vec& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vec margin = (hi - lo) * 0.1 + Vec(eps);
  Solid solid = BoxSolid(lo - margin, hi + margin);
  std::vector<Plane> planes;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      for (size_t k = j + 1; k < n; ++k) {
        Vec normal = glm::cross(points[j] - points[i], points[k] - points[i]);
        const double length = glm::length(normal);
        if (length <= eps * eps) continue;
        normal /= length;
        double offset = glm::dot(normal, points[i]);
        double above = -INFINITY, below = INFINITY;
        for (const Vec& p : points) {
          const double d = glm::dot(normal, p) - offset;
          above = std::max(above, d);
          below = std::min(below, d);
        }
        if (above > eps && below < -eps) continue;
        if (above > eps) {
          normal = -normal;
          offset = -offset;
        }
        const bool known = std::any_of(planes.begin(), planes.end(), [&](const Plane& q) {
          return glm::dot(q.normal, normal) > 1.0 - 1e-9 && std::abs(q.offset - offset) <= eps;
        });
        if (!known) planes.push_back({normal, offset});
      }
  for (const Plane& plane : planes) solid = Clip(solid, plane, eps, false);
  return solid;
}

MeshFragment Build(const Solid& solid, const Vec& uvLo, const Vec& uvSize, double eps) {
  const Mass mass = MassOf(solid);
  MeshFragment fragment;
  fragment.offset = glm::vec3(mass.centroid);
  fragment.volume = static_cast<float>(mass.volume);
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<Vec> corners;
  for (const Face& f : solid) {
    const auto base = static_cast<uint16_t>(vertices.size());
    const float shade = f.cut ? MeshFracture::kCutShade : 1.0f;
    for (const Vec& p : f.loop) {
      // One texture projection over the whole mesh, so the pieces' textures line up.
      const glm::vec2 uv((p.x - uvLo.x) / uvSize.x, 1.0 - (p.y - uvLo.y) / uvSize.y);
      vertices.push_back({glm::vec3(p - mass.centroid), glm::vec3(f.normal), uv, shade});
      AddUnique(corners, p, eps);
    }
    for (size_t i = 1; i + 1 < f.loop.size(); ++i)
      indices.insert(indices.end(),
                     {base, static_cast<uint16_t>(base + i), static_cast<uint16_t>(base + i + 1)});
  }
  assert(vertices.size() < 65536);
  fragment.hull.reserve(corners.size());
  for (const Vec& p : corners) fragment.hull.emplace_back(p - mass.centroid);
  fragment.mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
  return fragment;
}

}  // namespace

std::vector<MeshFragment> MeshFracture::Split(const Mesh& mesh, int count, uint64_t seed) {
  assert(count >= 1 && "a mesh breaks into at least one piece");
  const Bounds& bounds = mesh.LocalBounds();
  const Vec lo(bounds.min), hi(bounds.max);
  const double scale = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  const double eps = 1e-6 * std::max(scale, 1e-6);

  std::vector<Vec> points;
  for (const MeshVertex& v : mesh.Vertices()) AddUnique(points, Vec(v.position), eps);
  std::vector<Solid> pieces{HullSolid(points, eps)};
  std::vector<double> volumes{MassOf(pieces[0]).volume};
  assert(volumes[0] > 0.0 && "only a solid mesh can break");
  if (volumes[0] <= 0.0) return {};

  Random random(seed);
  auto jitter = [&random](double spread) {
    return Vec(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)) *
           spread;
  };
  while (static_cast<int>(pieces.size()) < count) {
    const size_t largest =
        static_cast<size_t>(std::max_element(volumes.begin(), volumes.end()) - volumes.begin());
    const Solid piece = pieces[largest];
    Vec pieceLo, pieceHi;
    Extent(piece, pieceLo, pieceHi);
    const Vec size = pieceHi - pieceLo;
    // Leaning the normal toward the longest side cuts across it. A plane near the centroid of a
    // convex piece leaves well over a third of it on either side.
    Vec direction = jitter(1.0);
    if (glm::length(direction) < 1e-3) direction = Vec(1, 0, 0);
    const Vec normal = glm::normalize(direction * size);
    const Vec through = MassOf(piece).centroid + jitter(0.1) * size;
    const double offset = glm::dot(normal, through);
    pieces[largest] = Clip(piece, {normal, offset}, eps, true);
    pieces.push_back(Clip(piece, {-normal, -offset}, eps, true));
    volumes[largest] = MassOf(pieces[largest]).volume;
    volumes.push_back(MassOf(pieces.back()).volume);
  }

  const Vec uvSize = glm::max(hi - lo, Vec(eps));
  std::vector<MeshFragment> fragments;
  fragments.reserve(pieces.size());
  for (const Solid& piece : pieces) fragments.push_back(Build(piece, lo, uvSize, eps));
  return fragments;
}

std::shared_ptr<const std::vector<MeshFragment>> MeshFracture::Shared(
    const std::shared_ptr<const Mesh>& mesh, int count, uint64_t seed) {
  struct Cut {
    std::shared_ptr<const Mesh> mesh;  // held, so its serial is not another mesh's
    int count;
    uint64_t seed;
    std::shared_ptr<const std::vector<MeshFragment>> pieces;
  };
  static std::vector<Cut> cuts;
  for (const Cut& c : cuts)
    if (c.mesh->Serial() == mesh->Serial() && c.count == count && c.seed == seed) return c.pieces;
  cuts.push_back({mesh, count, seed,
                  std::make_shared<const std::vector<MeshFragment>>(Split(*mesh, count, seed))});
  return cuts.back().pieces;
}

}  // namespace plk
