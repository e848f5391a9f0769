/*
 * Compares IconPainter's Fill, byte for byte, with a plain reference that samples the shape at
 * each pixel centre. Both start from the same patterned backdrop and paint the same cell inside a
 * larger image, so a pixel wrongly skipped, blended differently or written outside the cell makes
 * the images differ.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/IconPainter.h"

namespace plk {
namespace {

using namespace sdf;

// Every pixel sampled on its own: what Fill must give, however it skips work.
void FillEveryPixel(std::vector<uint8_t>& image, int imageWidth, glm::ivec2 origin, int size,
                    const Sdf& shape, const glm::vec4& color, float softness) {
  // The width in pixels of the ramp from full to no coverage, centred on the outline. With
  // softness 0.4 at size 100 it is 41 pixels, so coverage is 1 from 20.5 pixels inside, 0.5 on the
  // outline and 0 from 20.5 pixels outside.
  const float edge = 1.0f + softness * size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Rows run downwards while the shape's y runs upwards, hence the flip: pixel (0, 0) at size
      // 100 samples (0.005, 0.995). The distance comes back in cell units and is scaled to pixels.
      const float d = shape({(x + 0.5f) / size, 1.0f - (y + 0.5f) / size}) * size;
      const float coverage = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
      // Leaves the backdrop's bytes untouched and keeps oa, the divisor below, above zero for the
      // colours used here.
      if (coverage <= 0.0f) continue;
      uint8_t* px = &image[(static_cast<size_t>(origin.y + y) * imageWidth + origin.x + x) * 4];
      // Colour is stored without alpha multiplied in, so the blended sum is divided by the new
      // alpha. With sa 0.4 over da 0.5, oa is 0.4 + 0.5 * 0.6 = 0.7.
      const float sa = color.a * coverage, da = px[3] / 255.0f, oa = sa + da * (1.0f - sa);
      for (int i = 0; i < 3; ++i)
        px[i] = static_cast<uint8_t>(std::lround(
            std::clamp((color[i] * sa + px[i] / 255.0f * da * (1.0f - sa)) / oa, 0.0f, 1.0f) *
            255.0f));
      px[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
    }
}

struct Case {
  std::string name;
  Sdf shape;
  float softness;
};

// Thin parts, holes, turned copies, polygons, glows and shapes past the cell's edge, painted over
// a backdrop at an odd place in a wider image, in see-through and opaque colours, at sizes that
// are and are not powers of two.
TEST(IconPainter, FillGivesThePixelsOfSamplingEachPixel) {
  const glm::vec2 star[] = {{0.5f, 0.95f},  {0.6f, 0.6f}, {0.95f, 0.55f}, {0.62f, 0.4f},
                            {0.75f, 0.05f}, {0.5f, 0.3f}, {0.25f, 0.05f}, {0.38f, 0.4f},
                            {0.05f, 0.55f}, {0.4f, 0.6f}};
  Sdf gear = Circle({0.5f, 0.5f}, 0.29f);
  for (int k = 0; k < 8; ++k)
    gear = Union(gear, Rotate(Box({0.5f, 0.78f}, {0.075f, 0.11f}, 0.02f), {0.5f, 0.5f}, 45.0f * k));
  const std::vector<Case> cases = {
      {"gear with a hole", Subtract(gear, Circle({0.5f, 0.5f}, 0.12f)), 0.0f},
      {"star outline", Outline(Polygon(star), 0.01f), 0.0f},
      {"hairline", Segment({0.1f, 0.2f}, {0.9f, 0.75f}, 0.002f), 0.0f},
      {"ring cut by a box",
       Intersect(Ring({0.5f, 0.5f}, 0.3f, 0.04f), Box({0.7f, 0.5f}, {0.2f, 0.5f})), 0.0f},
      {"glow", Circle({0.5f, 0.5f}, 0.25f), 0.4f},
      {"past the edge", Grow(Box({0.9f, 0.1f}, {0.3f, 0.3f}, 0.1f), 0.02f), 0.0f},
      {"everywhere", [](glm::vec2) { return -1.0f; }, 0.0f},
  };
  const glm::vec4 colors[] = {
      {0.9f, 0.4f, 0.1f, 0.8f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.3f, 0.71f, 0.55f, 1.0f}};
  for (const glm::vec4& color : colors)
    for (const int size : {128, 100, 7}) {
      // The cell at (9, 3) leaves 9 columns to its left, 4 to its right, 3 rows above and 2 below,
      // where a stray write would show.
      const int width = size + 13, height = size + 5;
      const glm::ivec2 origin(9, 3);
      for (const Case& c : cases) {
        std::vector<uint8_t> backdrop(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < backdrop.size(); ++i)
          backdrop[i] = static_cast<uint8_t>(i * 37 % 251);
        std::vector<uint8_t> expected = backdrop, painted = backdrop;
        FillEveryPixel(expected, width, origin, size, c.shape, color, c.softness);
        IconPainter(painted.data(), width, origin, size).Fill(c.shape, color, c.softness);
        EXPECT_EQ(painted, expected) << c.name << " at " << size << " pixels, alpha " << color.a;
        // Without this, two fills that both painted nothing would pass as equal.
        EXPECT_NE(painted, backdrop) << c.name << " at " << size << " pixels, alpha " << color.a;
      }
    }
}

}  // namespace
}  // namespace plk
