#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFracture.h"
#include "platform/render/PieceShapes.h"

namespace plk {
namespace {

struct Whole {
  std::string name;
  std::shared_ptr<const Mesh> mesh;
  double volume;  // of the mesh's convex hull
};

// The expected volumes are worked out apart from the fracture code: the wall is 2.5 * 6 * 2 = 30,
// and a piece is its outline hull's area times its depth.
std::vector<Whole> Wholes() {
  const float depth = MeshFactory::kPieceDepth;
  auto hullVolume = [depth](PieceShape s) { return SignedArea(PieceHull(s)) * depth; };
  return {
      {"wall block", MeshFactory::Box({2.5f, 6.0f, 2.0f}), 2.5 * 6.0 * 2.0},
      {"row box", MeshFactory::UnitBox(), 1.0},
      {"circle piece", MeshFactory::Piece(PieceShape::Circle), hullVolume(PieceShape::Circle)},
      {"kite piece", MeshFactory::Piece(PieceShape::Kite), hullVolume(PieceShape::Kite)},
      // A concave mesh breaks as its hull.
      {"star piece", MeshFactory::Piece(PieceShape::Star), hullVolume(PieceShape::Star)},
  };
}

struct Triangle {
  glm::vec3 a, b, c;
};

// Corners keep the index order, on which the outward normals below depend, and stay relative to
// the fragment's own origin.
std::vector<Triangle> Triangles(const MeshFragment& f) {
  std::vector<Triangle> out;
  const auto& v = f.mesh->Vertices();
  const auto& idx = f.mesh->Indices();
  for (size_t t = 0; t < idx.size(); t += 3)
    out.push_back({v[idx[t]].position, v[idx[t + 1]].position, v[idx[t + 2]].position});
  return out;
}

// Strictly inside: behind every face of the piece, placed at its offset.
bool Contains(const MeshFragment& f, const glm::vec3& p) {
  for (const Triangle& t : Triangles(f)) {
    const glm::vec3 n = glm::normalize(glm::cross(t.b - t.a, t.c - t.a));
    // The offset is taken off to bring the point into the fragment's space. A point on a face
    // counts as outside, so neighbours never both claim a point on their shared cut.
    if (glm::dot(n, p - f.offset - t.a) >= 0.0f) return false;
  }
  return true;
}

TEST(MeshFracture, PiecesAreConvexClosedAndFillTheWholeExactly) {
  for (const Whole& whole : Wholes()) {
    // One piece tests the whole left uncut.
    for (int count : {1, 2, 8, 13}) {
      SCOPED_TRACE(whole.name + " in " + std::to_string(count));
      const std::vector<MeshFragment> pieces = MeshFracture::Split(*whole.mesh, count, 7);
      ASSERT_EQ(pieces.size(), static_cast<size_t>(count));
      const Bounds& bounds = whole.mesh->LocalBounds();
      const float eps = 1e-4f;
      double total = 0.0;
      for (const MeshFragment& f : pieces) {
        // Volume and first moment straight from the triangles: positive, as reported, and zero
        // about the piece's own origin (centred on its centroid).
        double volume = 0.0;
        glm::dvec3 moment(0.0);
        const auto& v = f.mesh->Vertices();
        const auto& idx = f.mesh->Indices();
        for (size_t t = 0; t < idx.size(); t += 3) {
          const glm::dvec3 a(v[idx[t]].position), b(v[idx[t + 1]].position),
              c(v[idx[t + 2]].position);
          // Signed volume of the tetrahedron from the origin to this triangle. Over a closed,
          // outward-wound surface the signed parts add up to the enclosed volume, wherever the
          // origin lies.
          const double tet = glm::dot(a, glm::cross(b, c)) / 6.0;
          volume += tet;
          // A tetrahedron's centroid is the mean of its four corners; the fourth is the origin,
          // hence the division by 4.
          moment += tet * (a + b + c) / 4.0;
          const glm::vec3 n = glm::cross(v[idx[t + 1]].position - v[idx[t]].position,
                                         v[idx[t + 2]].position - v[idx[t]].position);
          // The stored normals must point to the same side as the winding, or lighting and face
          // culling would disagree.
          for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(n, v[idx[t + k]].normal), 0.0f);
        }
        EXPECT_GT(volume, 0.0);
        EXPECT_NEAR(volume, f.volume, 1e-4);
        // Moment over volume is the centroid, which must sit at the fragment's own origin.
        EXPECT_LT(glm::length(moment / volume), 1e-4);
        total += volume;

        // Convex: no corner lies in front of any face. Inside the whole's bounds. Every corner is
        // a hull point of the collider.
        for (const Triangle& t : Triangles(f)) {
          const glm::vec3 n = glm::normalize(glm::cross(t.b - t.a, t.c - t.a));
          // The tolerance lets a face's own corners and rounding pass.
          for (const MeshVertex& corner : v) EXPECT_LE(glm::dot(n, corner.position - t.a), eps);
        }
        // Fewer than four points cannot enclose a volume.
        ASSERT_GE(f.hull.size(), 4u);
        for (const MeshVertex& corner : v) {
          const glm::vec3 p = corner.position + f.offset;
          EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, bounds.min - eps)));
          EXPECT_TRUE(glm::all(glm::lessThanEqual(p, bounds.max + eps)));
          bool listed = false;
          // Compared without the offset: hull points share the vertices' space.
          for (const glm::vec3& h : f.hull) listed |= glm::length(h - corner.position) < eps;
          EXPECT_TRUE(listed);
        }
      }
      // Relative, so large and small wholes are held alike: for the wall's 30 it allows 0.03.
      EXPECT_NEAR(total, whole.volume, 1e-3 * whole.volume);

      // No gap and no overlap: points spread through the boxes lie in exactly one piece.
      if (whole.name.find("box") != std::string::npos ||
          whole.name.find("block") != std::string::npos) {
        // The boxes fill their bounds, so a point inside the bounds is inside the whole; for the
        // other shapes it could lie outside the hull and have no holder.
        const glm::vec3 size = bounds.max - bounds.min;
        for (int i = 0; i < 7; ++i)
          for (int j = 0; j < 7; ++j)
            for (int k = 0; k < 7; ++k) {
              // Uneven shares of a cell keep the points inside the bounds and off the box's middle
              // planes: along x they run from 0.37 / 7 to 6.37 / 7 of the width.
              const glm::vec3 p =
                  bounds.min + size * (glm::vec3(i, j, k) + glm::vec3(0.37f, 0.61f, 0.53f)) / 7.0f;
              int holders = 0;
              for (const MeshFragment& f : pieces) holders += Contains(f, p);
              // Zero holders would be a gap, two an overlap.
              EXPECT_EQ(holders, 1) << p.x << " " << p.y << " " << p.z;
            }
      }
    }
  }
}

TEST(MeshFracture, TheSeedDecidesTheCuts) {
  const auto wall = MeshFactory::Box({2.5f, 6.0f, 2.0f});
  auto corners = [](const std::vector<MeshFragment>& pieces) {
    std::vector<glm::vec3> out;
    for (const MeshFragment& f : pieces) {
      // Offsets are listed too, so equal shapes in different places still differ.
      out.push_back(f.offset);
      for (const MeshVertex& v : f.mesh->Vertices()) out.push_back(v.position);
    }
    return out;
  };
  const auto first = corners(MeshFracture::Split(*wall, 8, 42));
  // Compares floats exactly: the same seed must repeat the same fragments in the same order, to
  // the bit.
  EXPECT_EQ(first, corners(MeshFracture::Split(*wall, 8, 42)));
  EXPECT_NE(first, corners(MeshFracture::Split(*wall, 8, 43)));
}

// A piece's faces on the box's sides keep the box's colour; every face a break made, and only
// those, carries the cut shade.
TEST(MeshFracture, OnlyTheCutFacesAreShaded) {
  const auto box = MeshFactory::Box({2.5f, 6.0f, 2.0f});
  const Bounds& b = box->LocalBounds();
  // On the box's side facing the way the vertex's normal does.
  auto onSide = [&b](const glm::vec3& p, const glm::vec3& n) {
    for (int axis = 0; axis < 3; ++axis) {
      if (std::abs(std::abs(n[axis]) - 1.0f) > 1e-4f) continue;
      const float side = n[axis] > 0.0f ? b.max[axis] : b.min[axis];
      return std::abs(p[axis] - side) < 1e-4f;
    }
    return false;
  };
  for (int count : {1, 2, 8}) {
    SCOPED_TRACE(count);
    int outer = 0, cut = 0;
    for (const MeshFragment& f : MeshFracture::Split(*box, count, 7))
      for (const MeshVertex& v : f.mesh->Vertices()) {
        const bool side = onSide(v.position + f.offset, v.normal);
        EXPECT_FLOAT_EQ(v.shade, side ? 1.0f : MeshFracture::kCutShade);
        ++(side ? outer : cut);
      }
    EXPECT_GT(outer, 0);
    EXPECT_EQ(cut > 0, count > 1);
  }
}

}  // namespace
}  // namespace plk
