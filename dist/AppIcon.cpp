#include "dist/AppIcon.h"

#include <cassert>
#include <cmath>

#include "platform/render/RgbImage.h"
#include "platform/render/Texture.h"
#include "platform/ui/IconPainter.h"

namespace plk {
namespace {

using namespace sdf;

const glm::vec4 kSky(0.16f, 0.45f, 0.78f, 1.0f);
const glm::vec4 kHorizon(0.33f, 0.66f, 0.9f, 1.0f);
const glm::vec4 kWall(0.95f, 0.94f, 0.9f, 1.0f);
const glm::vec4 kWallShade(0.74f, 0.76f, 0.8f, 1.0f);
const glm::vec4 kPiece(1.0f, 0.8f, 0.16f, 1.0f);
const glm::vec4 kTrail(1.0f, 0.9f, 0.55f, 0.75f);

// A wall block seen from the front with its top face lit, so it reads as a block at any size.
void PaintWall(IconPainter& p, const Sdf& tile, glm::vec2 centre, glm::vec2 half) {
  const float top = 0.05f;
  p.Fill(Intersect(tile, Box(centre, half)), kWallShade);
  p.Fill(Intersect(tile, Box({centre.x, centre.y + half.y - top}, {half.x, top})), kWall);
}

}  // namespace

void AppIcon::Paint(Texture& target) {
  assert(target.Width() == target.Height());
  IconPainter p(target, {0, 0}, target.Width());
  const Sdf tile = Box({0.5f, 0.5f}, {0.46f, 0.46f}, 0.14f);
  p.Fill(tile, kSky);
  p.Fill(Intersect(tile, Box({0.5f, 0.2f}, {0.5f, 0.2f})), kHorizon);
  PaintWall(p, tile, {0.2f, 0.24f}, {0.16f, 0.2f});
  PaintWall(p, tile, {0.8f, 0.14f}, {0.16f, 0.1f});
  // The hop's arc from the left wall, dotted, up to the piece at its top.
  for (int i = 0; i < 4; ++i) {
    const float t = 0.14f + 0.14f * static_cast<float>(i);
    const glm::vec2 at(0.22f + 0.5f * t, 0.5f + 1.3f * t * (1.0f - t));
    p.Fill(Circle(at, 0.025f + 0.01f * static_cast<float>(i)), kTrail);
  }
  p.Fill(Circle({0.62f, 0.72f}, 0.13f), kPiece);
  p.Fill(Ring({0.62f, 0.72f}, 0.13f, 0.012f), glm::vec4(0.85f, 0.55f, 0.05f, 1.0f));
}

bool AppIcon::Save(int size, const std::string& path, std::string& error) {
  assert(size > 0);
  Texture texture(size, size);
  Paint(texture);
  return SaveRgbaPng(texture.Pixels(), size, size, path, error);
}

}  // namespace plk
