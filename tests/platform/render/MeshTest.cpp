/*
 * Checks generated geometry by measuring it instead of comparing it with stored vertex data.
 * Outlines are tested in 2D for size, centring, winding, self-crossing, triangulation and hull,
 * and the area found there then predicts the volume of the extruded solid. ExpectSolid does the 3D
 * part for pieces and boxes alike, while the last test feeds Mesh::Closed() damaged index lists to
 * show that it can also say no.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>
#include <utility>

#include "platform/render/MeshFactory.h"
#include "platform/render/PieceShapes.h"

namespace plk {
namespace {

// Positive when b lies counter-clockwise of a: (1,0) and (0,1) give 1. The winding and hull checks
// rely on this sign.
float Cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Two segments cross when each one's ends lie on opposite sides of the other. For (0,0)-(2,2) and
// (0,2)-(2,0) the four values are 4, -4, -4 and 4, so they cross. A zero means an end lies on the
// other's line, and such touching or collinear pairs count as not crossing.
bool SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
  const float d1 = Cross2(b - a, c - a), d2 = Cross2(b - a, d - a);
  const float d3 = Cross2(d - c, a - c), d4 = Cross2(d - c, b - c);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
         d4 != 0;
}

// Closed, outward-facing and consistently lit: every edge is shared by two triangles running
// opposite ways, the signed volume is positive, and vertex normals agree with their faces.
void ExpectSolid(const Mesh& mesh, float expectedVolume) {
  EXPECT_TRUE(mesh.Closed());
  const auto& v = mesh.Vertices();
  const auto& idx = mesh.Indices();
  // Vertices at one place may be stored several times with different normals, so edges are matched
  // by position on a 1e-4 grid, not by index.
  auto key = [](glm::vec3 p) {
    return std::tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
  };
  std::map<std::pair<decltype(key({})), decltype(key({}))>, int> edges;
  double volume = 0.0;
  for (size_t t = 0; t < idx.size(); t += 3) {
    const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
    // Each triangle and the origin span a tetrahedron of signed volume; over a closed surface the
    // parts outside the solid cancel. Inward winding would make the sum negative.
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    const glm::vec3 n = glm::cross(b - a, c - a);
    // The face normal is left unnormalised because only the sign matters. A triangle without area
    // gives 0 and fails too.
    for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(n, v[idx[t + k]].normal), 0.0f);
    const glm::vec3 corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) ++edges[{key(corners[k]), key(corners[(k + 1) % 3])}];
  }
  for (const auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    // ASSERT leaves only this function, so the calling test carries on with its next shape.
    ASSERT_NE(back, edges.end());
    EXPECT_EQ(back->second, count);
  }
  EXPECT_NEAR(volume, expectedVolume, 1e-3);
}

TEST(PieceShapes, SixteenSimpleCentredOutlinesWithConvexHulls) {
  const char* names[] = {"Circle", "Square",   "Triangle",   "Pentagon",    "Arc",  "Line",
                         "Arrow",  "Pie",      "SemiCircle", "SemiEllipse", "Star", "Trapezium",
                         "Heart",  "Crescent", "Cross",      "Kite"};
  const bool convex[] = {true, true, true,  true, false, true,  false, false,
                         true, true, false, true, false, false, false, true};
  // Both tables are indexed by the enum's value, so adding or reordering shapes means changing
  // names and convex in step.
  for (int i = 0; i < kPieceShapeCount; ++i) {
    const auto shape = static_cast<PieceShape>(i);
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(PieceShapeName(shape), names[i]);
    const auto& outline = PieceOutline(shape);
    ASSERT_GE(outline.size(), 3u);

    glm::vec2 lo = outline[0], hi = outline[0];
    for (glm::vec2 p : outline) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    EXPECT_NEAR(std::max(hi.x - lo.x, hi.y - lo.y), 1.0f, 1e-5f);
    // Centred means the middle of the bounding box, not the centre of mass.
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 1e-5f);
    EXPECT_NEAR(lo.y + hi.y, 0.0f, 1e-5f);

    const float area = SignedArea(outline);
    EXPECT_GT(area, 0.05f);
    const size_t n = outline.size();
    // Starting at a + 2 skips the next edge, which shares a corner with this one. With four
    // corners only the pairs 0-2 and 1-3 are tested.
    for (size_t a = 0; a < n; ++a)
      for (size_t b = a + 2; b < n; ++b) {
        if (a == 0 && b == n - 1) continue;  // neighbours through the wrap
        EXPECT_FALSE(
            SegmentsCross(outline[a], outline[(a + 1) % n], outline[b], outline[(b + 1) % n]))
            << "edges " << a << " and " << b;
      }

    // The triangulation covers the outline exactly, with every triangle counter-clockwise.
    const auto tris = Triangulate(outline);
    // A simple polygon of n corners splits into n - 2 triangles, so five corners give 9 indices.
    EXPECT_EQ(tris.size(), (n - 2) * 3);
    float covered = 0.0f;
    for (size_t t = 0; t < tris.size(); t += 3) {
      const glm::vec2 tri[3] = {outline[tris[t]], outline[tris[t + 1]], outline[tris[t + 2]]};
      // Zero is allowed, since corners in a straight line can yield a flat triangle.
      EXPECT_GE(SignedArea(tri), 0.0f);
      covered += SignedArea(tri);
    }
    EXPECT_NEAR(covered, area, 1e-4f);

    const auto& hull = PieceHull(shape);
    const size_t h = hull.size();
    ASSERT_GE(h, 3u);
    // No outline point may lie to the right of a hull edge, which checks containment and
    // counter-clockwise order together.
    for (size_t k = 0; k < h; ++k)
      for (glm::vec2 p : outline)
        EXPECT_GE(Cross2(hull[(k + 1) % h] - hull[k], p - hull[k]), -1e-5f);
    if (convex[i])
      EXPECT_NEAR(SignedArea(hull), area, 1e-4f);
    else
      EXPECT_GT(SignedArea(hull), area + 1e-3f);

    ExpectSolid(*MeshFactory::Piece(shape), area * MeshFactory::kPieceDepth);
  }
}

TEST(MeshFactory, BoxesAndTheQuad) {
  ExpectSolid(*MeshFactory::UnitBox(), 1.0);
  const auto box = MeshFactory::Box({2.0f, 0.5f, 3.0f});
  ExpectSolid(*box, 3.0);
  EXPECT_EQ(box->LocalBounds().max, glm::vec3(1.0f, 0.25f, 1.5f));

  // The quad faces the camera (-z) and shows its texture upright.
  const auto quad = MeshFactory::Quad();
  for (const MeshVertex& v : quad->Vertices()) {
    EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
    // Texture v runs downwards while y runs up: the corner (-0.5, 0.5) gets uv (0, 0).
    EXPECT_EQ(v.uv, glm::vec2(v.position.x + 0.5f, 0.5f - v.position.y));
  }
  const auto& i = quad->Indices();
  const auto& v = quad->Vertices();
  EXPECT_LT(glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position).z,
            0.0f);
  EXPECT_EQ(MeshFactory::SharedQuad(), MeshFactory::SharedQuad());
  EXPECT_NE(quad->Serial(), MeshFactory::SharedQuad()->Serial());
}

// A mesh is closed only while every edge meets a twin running the other way: a sheet, a solid with
// a hole, one with a face turned inside out, and no triangles at all are not.
TEST(Mesh, ClosedOnlyWhenEveryEdgeMeetsItsTwin) {
  const auto box = MeshFactory::UnitBox();
  const std::vector<MeshVertex>& v = box->Vertices();
  const std::vector<uint16_t>& whole = box->Indices();
  // Dropping the first triangle leaves its three neighbouring edges without a twin.
  std::vector<uint16_t> holed(whole.begin() + 3, whole.end());
  std::vector<uint16_t> flipped = whole;
  // Swapping two indices reverses one triangle, so its edges run the same way as its neighbours'.
  std::swap(flipped[1], flipped[2]);
  const struct {
    const char* what;
    Mesh mesh;
    bool closed;
  } cases[] = {
      {"box", Mesh(v, whole), true},
      {"quad", Mesh(MeshFactory::Quad()->Vertices(), MeshFactory::Quad()->Indices()), false},
      {"holed box", Mesh(v, holed), false},
      {"flipped face", Mesh(v, flipped), false},
      {"empty", Mesh(v, {}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.mesh.Closed(), c.closed) << c.what;
}

}  // namespace
}  // namespace plk
