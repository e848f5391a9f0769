/*
 * Composes each icon from distance-function shapes in a unit square and lays the icons out as
 * cells of one atlas texture. Building the atlas computes every sprite's texture coordinates and
 * hands the texture a paint function; PaintAtlas later walks the same cells, and Paint picks the
 * shape for each. The icon's enum value ties these together, giving the cell, the sprite's slot
 * and the name, so the enum, its count, Paint and the names have to change together.
 */
#include "platform/ui/Icons.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/ui/IconPainter.h"
#include "platform/ui/PaintCache.h"

namespace plk {
namespace {

constexpr int kColumns = 4;
// Rounded up: 17 icons in 4 columns give (17 + 3) / 4 = 5 rows, the last holding one icon.
constexpr int kRows = (kIconCount + kColumns - 1) / kColumns;
const glm::vec4 kWhite(1.0f);

using namespace sdf;

// Ten corners 36 degrees apart, alternating between the radii: i = 0 is a tip straight up at 90
// degrees, i = 1 a notch at 126.
Sdf Star(glm::vec2 c, float outer, float inner) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = (90.0f + 36.0f * i) * 3.14159265f / 180.0f;
    const float r = i % 2 ? inner : outer;
    pts.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return Polygon(pts);
}

Sdf SpeakerBody() {
  const glm::vec2 body[] = {{0.12f, 0.38f}, {0.3f, 0.38f}, {0.5f, 0.18f},
                            {0.5f, 0.82f},  {0.3f, 0.62f}, {0.12f, 0.62f}};
  return Grow(Polygon(body), 0.015f);
}

Sdf Phone() {
  return Subtract(Box({0.5f, 0.5f}, {0.16f, 0.3f}, 0.05f), Box({0.5f, 0.52f}, {0.1f, 0.2f}, 0.01f));
}

// `dir` mirrors the bends: at x = 0.22 with -1 they reach out to 0.16, at 0.78 with 1 to 0.84,
// both away from the phone, which spans 0.34 to 0.66.
Sdf Zigzag(float x, float dir) {
  const float dx = 0.06f * dir;
  return Union(Union(Segment({x, 0.32f}, {x + dx, 0.42f}, 0.022f),
                     Segment({x + dx, 0.42f}, {x, 0.52f}, 0.022f)),
               Union(Segment({x, 0.52f}, {x + dx, 0.62f}, 0.022f),
                     Segment({x + dx, 0.62f}, {x, 0.7f}, 0.022f)));
}

void Paint(Icon icon, IconPainter& p) {
  switch (icon) {
    case Icon::Diamond: {
      const glm::vec2 gem[] = {
          {0.3f, 0.8f}, {0.7f, 0.8f}, {0.9f, 0.58f}, {0.5f, 0.1f}, {0.1f, 0.58f}};
      // The facet lines are cut out of the gem, since white lines on a white shape would not show.
      Sdf facets = Union(Segment({0.1f, 0.58f}, {0.9f, 0.58f}, 0.014f),
                         Union(Segment({0.38f, 0.58f}, {0.5f, 0.1f}, 0.014f),
                               Segment({0.62f, 0.58f}, {0.5f, 0.1f}, 0.014f)));
      facets = Union(std::move(facets), Union(Segment({0.3f, 0.8f}, {0.38f, 0.58f}, 0.014f),
                                              Segment({0.7f, 0.8f}, {0.62f, 0.58f}, 0.014f)));
      p.Fill(Subtract(Polygon(gem), facets), kWhite);
      break;
    }
    case Icon::Gear: {
      Sdf gear = Circle({0.5f, 0.5f}, 0.29f);
      // One tooth at the top, turned in eight steps of 45 degrees. It starts at y = 0.67, inside
      // the disc's rim at 0.79, so no gap opens between them.
      for (int k = 0; k < 8; ++k)
        gear = Union(std::move(gear),
                     Rotate(Box({0.5f, 0.78f}, {0.075f, 0.11f}, 0.02f), {0.5f, 0.5f}, 45.0f * k));
      p.Fill(Subtract(gear, Circle({0.5f, 0.5f}, 0.12f)), kWhite);
      break;
    }
    case Icon::SpeakerOn: {
      const Sdf waves = Union(Ring({0.5f, 0.5f}, 0.17f, 0.035f), Ring({0.5f, 0.5f}, 0.31f, 0.035f));
      // Keeps the part of the rings that opens to the right of the speaker.
      const glm::vec2 wedge[] = {{0.56f, 0.5f}, {1.0f, -0.1f}, {1.0f, 1.1f}};
      p.Fill(Union(SpeakerBody(), Intersect(waves, Polygon(wedge))), kWhite);
      break;
    }
    case Icon::SpeakerOff:
      p.Fill(Union(SpeakerBody(), Union(Segment({0.62f, 0.36f}, {0.88f, 0.64f}, 0.045f),
                                        Segment({0.62f, 0.64f}, {0.88f, 0.36f}, 0.045f))),
             kWhite);
      break;
    case Icon::VibrationOn:
      p.Fill(Union(Phone(), Union(Zigzag(0.22f, -1.0f), Zigzag(0.78f, 1.0f))), kWhite);
      break;
    case Icon::VibrationOff: {
      // The phone loses a band 0.08 to each side of the slash's line and the slash fills 0.04 of
      // it, leaving a clear gap of 0.04 along both sides.
      const Sdf slash = Segment({0.18f, 0.14f}, {0.82f, 0.86f}, 0.04f);
      p.Fill(Union(Subtract(Phone(), Grow(slash, 0.04f)), slash), kWhite);
      break;
    }
    case Icon::Star:
      p.Fill(Star({0.5f, 0.47f}, 0.44f, 0.18f), kWhite);
      break;
    case Icon::StarOutline:
      // The smaller star makes up for the line's half width: 0.41 + 0.03 puts the tips at 0.44,
      // level with the solid star's.
      p.Fill(Outline(Star({0.5f, 0.47f}, 0.41f, 0.165f), 0.03f), kWhite);
      break;
    case Icon::Gift: {
      const Sdf body = Union(Box({0.5f, 0.35f}, {0.32f, 0.24f}, 0.02f),
                             Box({0.5f, 0.66f}, {0.38f, 0.07f}, 0.02f));
      const Sdf cuts =
          Union(Box({0.5f, 0.585f}, {0.4f, 0.012f}), Box({0.5f, 0.45f}, {0.05f, 0.4f}));
      const Sdf bow =
          Union(Ring({0.39f, 0.81f}, 0.075f, 0.028f), Ring({0.61f, 0.81f}, 0.075f, 0.028f));
      // The bow joins after the cuts, or the vertical ribbon cut, from x = 0.45 to 0.55, would
      // clip its loops.
      p.Fill(Union(Subtract(body, cuts), bow), kWhite);
      break;
    }
    case Icon::Play: {
      const glm::vec2 tri[] = {{0.34f, 0.22f}, {0.78f, 0.5f}, {0.34f, 0.78f}};
      p.Fill(Grow(Polygon(tri), 0.04f), kWhite);
      break;
    }
    case Icon::Leaderboard:
      p.Fill(Union(Box({0.25f, 0.32f}, {0.1f, 0.18f}, 0.02f),
                   Union(Box({0.5f, 0.44f}, {0.1f, 0.3f}, 0.02f),
                         Box({0.75f, 0.37f}, {0.1f, 0.23f}, 0.02f))),
             kWhite);
      break;
    case Icon::Share: {
      const glm::vec2 a(0.72f, 0.78f), b(0.28f, 0.5f), c(0.72f, 0.22f);
      const Sdf dots = Union(Circle(a, 0.11f), Union(Circle(b, 0.11f), Circle(c, 0.11f)));
      p.Fill(Union(dots, Union(Segment(a, b, 0.035f), Segment(b, c, 0.035f))), kWhite);
      break;
    }
    case Icon::Close:
      p.Fill(Union(Segment({0.22f, 0.22f}, {0.78f, 0.78f}, 0.07f),
                   Segment({0.22f, 0.78f}, {0.78f, 0.22f}, 0.07f)),
             kWhite);
      break;
    case Icon::Disc:
      p.Fill(Circle({0.5f, 0.5f}, 0.46f), kWhite);
      break;
    case Icon::RoundedRect:
      p.Fill(Box({0.5f, 0.5f}, {0.46f, 0.46f}, 0.25f), kWhite);
      break;
    case Icon::White:
      // A constant -1 is deep inside everywhere, so the cell is filled to its border with no
      // softened edge.
      p.Fill([](glm::vec2) { return -1.0f; }, kWhite);
      break;
    case Icon::SoftDot:
      // The edge is 1 + 0.4 * 128 = 52.2 pixels wide, centred on the radius of 32: full to about 6
      // pixels from the centre and gone by about 58, within the cell's 64.
      p.Fill(Circle({0.5f, 0.5f}, 0.25f), kWhite, 0.4f);
      break;
  }
}

// Every icon painted into its cell.
void PaintAtlas(uint8_t* pixels, int width, int) {
  const int cell = Icons::kCellPixels;
  for (int i = 0; i < kIconCount; ++i) {
    // The same cell formula as in Atlas, which has to agree with it: icon 5 lands in column 1, row
    // 1, at pixel (128, 128).
    IconPainter painter(pixels, width, {(i % kColumns) * cell, (i / kColumns) * cell}, cell);
    Paint(static_cast<Icon>(i), painter);
  }
}

// The sprites are placed at once; the pixels are painted when something first draws them.
struct Atlas {
  std::shared_ptr<Texture> texture;
  std::array<std::shared_ptr<const Sprite>, kIconCount> sprites;

  Atlas() {
    const int cell = Icons::kCellPixels;
    texture = std::make_shared<Texture>(kColumns * cell, kRows * cell,
                                        PaintCache::Kept("icons", PaintAtlas), true);
    const glm::vec2 size(texture->Width(), texture->Height());
    for (int i = 0; i < kIconCount; ++i) {
      const auto icon = static_cast<Icon>(i);
      const glm::ivec2 origin((i % kColumns) * cell, (i / kColumns) * cell);
      auto s = std::make_shared<Sprite>();
      s->name = std::string(Icons::Name(icon));
      s->texture = texture;
      // Half a pixel in from the cell's edge, so filtering never reads the neighbour.
      glm::vec2 lo = glm::vec2(origin) + 0.5f, hi = glm::vec2(origin + cell) - 0.5f;
      if (icon == Icon::White) {  // sampled well inside, so its edges stay solid
        lo = glm::vec2(origin) + cell * 0.25f;
        hi = glm::vec2(origin) + cell * 0.75f;
      }
      s->uvMin = lo / size;
      s->uvMax = hi / size;
      s->pixelSize = hi - lo;
      // The corners end 0.04 + 0.25 of the cell in, about 37 pixels, so a border of 40 holds each
      // whole and the stretched middle stays straight.
      if (icon == Icon::RoundedRect) s->border = glm::vec4(40.0f);
      sprites[i] = std::move(s);
    }
  }
};

// The static is built once, on first use, and the language makes that safe when PaintAhead and
// another caller arrive on different threads.
const Atlas& TheAtlas() {
  static const Atlas atlas;
  return atlas;
}

}  // namespace

std::shared_ptr<const Sprite> Icons::Get(Icon icon) {
  return TheAtlas().sprites[static_cast<size_t>(icon)];
}

void Icons::PaintAhead() { TheAtlas().texture->Paint(); }

std::string_view Icons::Name(Icon icon) {
  // In the enum's order, as the value is the index; a name left out at the end would still compile
  // and read as empty.
  static constexpr std::array<std::string_view, kIconCount> kNames = {
      "Diamond", "Gear",        "SpeakerOn",   "SpeakerOff", "VibrationOn", "VibrationOff",
      "Star",    "StarOutline", "Gift",        "Play",       "Leaderboard", "Share",
      "Close",   "Disc",        "RoundedRect", "White",      "SoftDot"};
  return kNames[static_cast<size_t>(icon)];
}

}  // namespace plk
