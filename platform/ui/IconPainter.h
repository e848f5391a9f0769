#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>

namespace plk {

// Shapes as signed distance functions over a cell's unit square (0,0 bottom-left, 1,1 top-right;
// negative inside), painted with one pixel of anti-aliasing. Used to draw the icons at start-up.
using Sdf = std::function<float(glm::vec2)>;

namespace sdf {
Sdf Circle(glm::vec2 centre, float radius);
Sdf Box(glm::vec2 centre, glm::vec2 half, float cornerRadius = 0.0f);
Sdf Segment(glm::vec2 a, glm::vec2 b, float halfWidth);
Sdf Polygon(std::span<const glm::vec2> points);
Sdf Ring(glm::vec2 centre, float radius, float halfWidth);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf cut);
Sdf Intersect(Sdf a, Sdf b);
Sdf Outline(Sdf a, float halfWidth);
Sdf Grow(Sdf a, float by);
// `a` turned by `degrees` (counter-clockwise) about `centre`.
Sdf Rotate(Sdf a, glm::vec2 centre, float degrees);
}  // namespace sdf

class IconPainter {
 public:
  // Paints into the square cell of `cellSize` pixels whose top-left pixel is `cellOrigin`, in an
  // RGBA8 image of `imageWidth` pixels a row.
  IconPainter(uint8_t* image, int imageWidth, glm::ivec2 cellOrigin, int cellSize)
      : image_(image), imageWidth_(imageWidth), origin_(cellOrigin), size_(cellSize) {}

  // Composites `color` over the cell where `shape` is inside; `softness` widens the edge (in cell
  // units) for glows.
  void Fill(const Sdf& shape, const glm::vec4& color, float softness = 0.0f);

 private:
  // Blocks of at most this many pixels a side are sampled pixel by pixel.
  static constexpr int kLeafPixels = 2;
  // Fills the block of `n` pixels a side (a power of two) at (x0, y0), as far as the cell reaches.
  void FillBlock(const Sdf& shape, const glm::vec4& color, float edge, int x0, int y0, int n);
  uint8_t* Pixel(int x, int y);
  // Composites `color` at `coverage` over the pixel (x, y) of the cell.
  void Blend(int x, int y, const glm::vec4& color, float coverage);

  uint8_t* image_;
  int imageWidth_;
  glm::ivec2 origin_;
  int size_;
};

}  // namespace plk
