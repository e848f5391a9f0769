#pragma once
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <string_view>
#include <vector>

namespace plk {

// The sixteen flat shapes a piece can take, in the shop's order.
enum class PieceShape : uint8_t {
  Circle,
  Square,
  Triangle,
  Pentagon,
  Arc,
  Line,
  Arrow,
  Pie,
  SemiCircle,
  SemiEllipse,
  Star,
  Trapezium,
  Heart,
  Crescent,
  Cross,
  Kite,
};
inline constexpr int kPieceShapeCount = 16;

std::string_view PieceShapeName(PieceShape shape);

// The shape's outline in the xy plane: a simple polygon, counter-clockwise, centred on the middle
// of its bounding box and fitting a 1 x 1 square (its larger side is 1). Concave for Arc, Arrow,
// Pie, Star, Heart, Crescent and Cross.
const std::vector<glm::vec2>& PieceOutline(PieceShape shape);
// The convex hull of the outline, counter-clockwise: the points of a convex collider.
const std::vector<glm::vec2>& PieceHull(PieceShape shape);

// Polygon helpers shared with the mesh generator.
float SignedArea(std::span<const glm::vec2> polygon);
std::vector<glm::vec2> ConvexHull(std::span<const glm::vec2> points);
// Ear-clipping triangulation of a simple counter-clockwise polygon: index triples into it.
std::vector<uint16_t> Triangulate(std::span<const glm::vec2> polygon);

}  // namespace plk
