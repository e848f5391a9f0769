#include "game/scene/RowBuilder.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/course/Box.h"
#include "game/course/BoxChild.h"
#include "game/course/RowBands.h"
#include "game/course/RowPool.h"
#include "game/course/Spike.h"
#include "game/course/SpikeChild.h"
#include "game/course/Trampoline.h"
#include "game/course/TrampolineChild.h"
#include "game/course/TrampolineSpawner.h"
#include "game/course/TrampolineSquash.h"
#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "game/levels/LevelSettings.h"
#include "game/scene/CourseBuilder.h"
#include "platform/audio/SoundBank.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace plk {
namespace {

// --- Where the rows stand ------------------------------------------------------------------------

// Eight box and spike rows on a phone, like its eight walls: the pool sends a row ahead as soon
// as the view has left it, so eight cover the view (4.6 units) and a camera catch-up (2.9 more)
// with room. A wider view gets as many as the walls it needs: a row is sent ahead a little before
// the wall behind it, so the rows then reach as far as the walls, a spacing past the view's far
// edge, and a row sent ahead lands out of sight.
constexpr int kPhoneRows = 8;
// A trampoline lingers six units behind the view before it is sent ahead, three spacings after the
// wall behind it: ten on a phone, three more than the walls a wider view needs.
constexpr int kPhoneTrampolines = 10;
constexpr int kTrampolinesPastWalls = 3;
// A box or spike row is sent ahead once the view's left edge is one unit short of the row's far
// edge. Its origin stands one unit right of its parts (at the next wall's centre), so that moment
// is exactly when the parts have left the view, and no row vanishes in sight.
constexpr float kPartsBehindOrigin = -1.0f;
// The rows stand in the course plane, like the walls.
constexpr float kRowZ = 0.0f;

// --- Boxes ---------------------------------------------------------------------------------------

// A box is 0.4 across corner to corner and leaves 0.2 to each wall of the 0.8 gap: a piece
// clinging at a wall's edge, hanging a little over the gap, rides up and down clear of it.
constexpr float kBoxClearance = 0.2f;
// Turned 45 degrees, a box stands on a corner: a piece coming down on it slides off rather than
// resting in the gap, from where every hop would land in the next gap and never on a wall.
constexpr float kBoxTurnDegrees = 45.0f;
// The box's top corner is 1.8 below the view's centre, inside the walls' top travel (-4
// to -1): beside high walls it is a crate down in the gap, beside low ones it stands above them.
// A hop from the far half of a wall low in its travel strikes it (from the right edge, any hop
// from the lower half of the travel) and falls back: a lost hop, which the player sees coming
// and avoids by waiting for the wall to rise. Bobbing from level 6, it sinks to 2.55 and back.
constexpr float kBoxTopY = -1.8f;
// A dark border round each face keeps a box readable on any sky, whatever colour the theme gives
// it: a 32-pixel picture of the face, its border 5 pixels wide (0.045 of the 0.28 face).
constexpr int kFacePixels = 32;
constexpr int kFaceBorder = 5;

// Each box stands on a thin dark post from its bottom corner down past the view's bottom edge,
// a little behind the piece's plane so a piece in the gap passes in front of it; it rides with the
// box's bob. Only drawn: nothing collides with it.
constexpr float kPostWidth = 0.05f;
constexpr float kPostLength = 4.0f;
constexpr float kPostBehind = 0.1f;

// --- Spikes --------------------------------------------------------------------------------------

// A four-pointed star 0.4 across, 0.2 clear of each wall like the boxes.
constexpr float kSpikeOuter = 0.2f;
constexpr float kSpikeInner = 0.07f;
constexpr float kSpikeDepth = 0.5f;
// The star lies at the bottom of the gap: its top point is 3.7 below the view's centre, 0.12 under
// the lowest the walls' tops go (3.58). A piece clinging to a wall can hang as far as 0.52 over a
// gap, so from the two walls together it could reach any star in the gap's 0.8; below the tops it
// never meets one, wherever it clings and however low its wall sinks. The danger is the gap
// itself: a piece that falls in (a strike on a wall's side, a hop too short) dies on the star
// unless a tap throws it out first. Bobbing from level 11, it sinks to 4.45 and back, its foot
// (4.85) still above the view's bottom edge.
constexpr float kSpikeTopY = -3.7f;
// The star's face is drawn from a 64-pixel picture: dark, with a pale stud 5 pixels round at its
// heart (0.08 of the 0.4 star), which catches the eye on any sky and tells a spike from a box.
constexpr int kStarPixels = 64;
constexpr float kStudRadius = 5.0f;

// --- Trampolines ---------------------------------------------------------------------------------

// The mat sits low in the gap, 0.5 above the view's bottom edge and below every wall top, so hops
// never touch it: it catches a piece that falls into the gap, which would otherwise be lost, and
// keeps it bouncing in the gap until a tap throws it out.
constexpr float kMatY = -4.5f;
// 0.05 short of the walls on each side, so it never rubs a wall as the walls move.
constexpr float kMatClearance = 0.05f;
// 0.2 thick: the top 0.12 is the springy pad the themes colour, the 0.08 under it a dark base.
constexpr float kMatThickness = 0.2f;
constexpr float kPadShare = 0.6f;
constexpr float kMatDepth = 0.9f;
// The mat lies level, so its push throws the piece straight up: the gap is only 0.1 wider than
// the piece on each side, and a sideways push would pin it to a wall's face. Three quarters of a
// tap (whose impulses start the piece at about 12 units per second): each bounce lifts it about
// 2.4, up among the walls' tops, where a tap can carry it on.
constexpr float kBouncePush = 9.0f;
// The mat's frame: a dark leg under each end, down past the view's bottom edge.
constexpr float kLegWidth = 0.06f;
constexpr float kLegLength = 1.2f;
constexpr float kLegInset = 0.04f;
// Struck, the mat as drawn gives half its height and springs back within a quarter second.
constexpr float kSquashDepth = 0.5f;
constexpr float kSquashSettle = 0.25f;

// --- Colours -------------------------------------------------------------------------------------

// What the menu shows before the first run's theme: teal boxes, magenta mats.
constexpr glm::vec4 kBoxColor{0.16f, 0.62f, 0.6f, 1.0f};
constexpr glm::vec4 kMatColor{0.84f, 0.3f, 0.62f, 1.0f};
// Spikes keep their own colours through every theme, which are in their picture (the material
// stays white): near-black reads as danger on every sky of the palette (all mid-tones), and the
// stud is a pale red.
constexpr glm::vec4 kSpikeColor{0.14f, 0.15f, 0.2f, 1.0f};
constexpr glm::vec4 kStudColor{0.98f, 0.55f, 0.52f, 1.0f};
// The boxes' borders and the mats' bases.
constexpr glm::vec4 kFrameColor{0.07f, 0.08f, 0.12f, 1.0f};

// The themes: thirty mid-tone colours round the colour wheel. None is yellow, the piece's colour,
// so the piece stands out on every sky; none is as pale as the walls' blocks, so the blocks stand
// out too; none is a deep red like the walls' spikes, nor as dark as the rows' spikes and
// borders, which therefore read on every sky. The camera never draws the walls' new colour, so
// walls and sky always differ; a box or mat that draws the sky's or the walls' colour still shows
// by its dark border or base.
constexpr std::array<glm::vec4, LevelSettings::kDefaultThemeCount> kThemes{{
    {0.89f, 0.4f, 0.38f, 1.0f},   // coral
    {0.66f, 0.3f, 0.62f, 1.0f},   // berry
    {0.86f, 0.46f, 0.62f, 1.0f},  // rose
    {0.18f, 0.38f, 0.7f, 1.0f},   // marine
    {0.76f, 0.47f, 0.3f, 1.0f},   // copper
    {0.64f, 0.42f, 0.52f, 1.0f},  // mauve
    {0.58f, 0.3f, 0.57f, 1.0f},   // plum
    {0.72f, 0.44f, 0.8f, 1.0f},   // orchid
    {0.52f, 0.38f, 0.82f, 1.0f},  // violet
    {0.44f, 0.28f, 0.66f, 1.0f},  // grape
    {0.6f, 0.54f, 0.86f, 1.0f},   // lavender
    {0.32f, 0.34f, 0.74f, 1.0f},  // indigo
    {0.24f, 0.44f, 0.84f, 1.0f},  // royal blue
    {0.42f, 0.58f, 0.9f, 1.0f},   // cornflower
    {0.18f, 0.56f, 0.82f, 1.0f},  // azure
    {0.34f, 0.5f, 0.66f, 1.0f},   // steel blue
    {0.28f, 0.42f, 0.62f, 1.0f},  // denim
    {0.12f, 0.62f, 0.74f, 1.0f},  // cerulean
    {0.12f, 0.56f, 0.56f, 1.0f},  // teal
    {0.22f, 0.72f, 0.66f, 1.0f},  // turquoise
    {0.2f, 0.62f, 0.48f, 1.0f},   // sea green
    {0.18f, 0.62f, 0.38f, 1.0f},  // emerald
    {0.32f, 0.66f, 0.52f, 1.0f},  // jade
    {0.4f, 0.64f, 0.26f, 1.0f},   // leaf
    {0.46f, 0.54f, 0.28f, 1.0f},  // moss
    {0.5f, 0.64f, 0.52f, 1.0f},   // sage
    {0.2f, 0.48f, 0.42f, 1.0f},   // spruce
    {0.3f, 0.5f, 0.56f, 1.0f},    // slate teal
    {0.46f, 0.36f, 0.56f, 1.0f},  // dusk purple
    {0.66f, 0.4f, 0.38f, 1.0f},   // cocoa rose
}};

// Where the walls leave room for the rows: the middle of the rearmost gap, the walls' spacing and
// the width of a gap. Rows keep the walls' spacing, so as both pools recycle each row stays in the
// middle of its gap.
struct Gaps {
  float firstX;
  float spacing;
  float width;
  int viewWalls;  // the walls the view needs; each kind has as many rows or a few more
  float X(int i) const { return firstX + spacing * static_cast<float>(i); }
};

Gaps GapsOf(const CourseRefs& course) {
  const float spacing = course.spawner->spacing;
  const Wall& rear = *course.walls.front();
  return {rear.Node().Position().x + spacing * 0.5f, spacing, spacing - 2.0f * rear.wallHalfSize.x,
          course.wallsForView};
}

void Put(uint8_t* pixel, const glm::vec4& c) {
  for (int i = 0; i < 4; ++i) pixel[i] = static_cast<uint8_t>(c[i] * 255.0f + 0.5f);
}

// A picture for the whole program, `paint(x, y)` the colour of each pixel, painted when first
// drawn.
template <class Paint>
std::shared_ptr<const Texture> Painted(int width, int height, Paint paint) {
  return std::make_shared<Texture>(
      width, height,
      [paint](uint8_t* pixels, int w, int h) {
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) Put(pixels + 4 * (y * w + x), paint(x, y));
      },
      false);
}

// White framed in dark: the material's colour tints the face, the border stays dark.
const std::shared_ptr<const Texture>& FramedFace() {
  static const std::shared_ptr<const Texture> face =
      Painted(kFacePixels, kFacePixels, [](int x, int y) {
        const int n = kFacePixels - 1 - kFaceBorder;
        const bool border = x < kFaceBorder || y < kFaceBorder || x > n || y > n;
        return border ? kFrameColor : glm::vec4(1.0f);
      });
  return face;
}

// The star's own colours, a pale stud at the middle of its face.
const std::shared_ptr<const Texture>& StarFace() {
  static const std::shared_ptr<const Texture> face =
      Painted(kStarPixels, kStarPixels, [](int x, int y) {
        const glm::vec2 d = glm::vec2(x, y) + 0.5f - 0.5f * static_cast<float>(kStarPixels);
        return glm::length(d) <= kStudRadius ? kStudColor : kSpikeColor;
      });
  return face;
}

// A pad over a dark base: one column, read from the top.
const std::shared_ptr<const Texture>& PadFace() {
  static const std::shared_ptr<const Texture> face = Painted(1, 10, [](int, int y) {
    return static_cast<float>(y) < kPadShare * 10.0f ? glm::vec4(1.0f) : kFrameColor;
  });
  return face;
}

MeshRenderer* AddBoxMesh(SceneNode& node, const glm::vec3& size, const glm::vec4& color,
                         const std::shared_ptr<const Texture>& face) {
  return node.AddComponent<MeshRenderer>(MeshFactory::Box(size),
                                         Material{.color = color, .texture = face});
}

// The star's outline, counter-clockwise from its top point.
std::vector<glm::vec2> StarOutline() {
  std::vector<glm::vec2> outline;
  for (int i = 0; i < 8; ++i) {
    const float angle = glm::radians(90.0f + 45.0f * static_cast<float>(i));
    const float r = i % 2 == 0 ? kSpikeOuter : kSpikeInner;
    outline.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  return outline;
}

void AddBoxes(Scene& scene, SceneNode& parent, const Gaps& gaps, int rows) {
  const float across = gaps.width - 2.0f * kBoxClearance;
  const float side = across / std::sqrt(2.0f);
  const glm::vec3 cube(side);
  for (int r = 0; r < rows; ++r) {
    SceneNode* row = scene.CreateNode("Box Row " + std::to_string(r), &parent);
    row->SetPosition({gaps.X(r) - kPartsBehindOrigin, kBoxTopY, kRowZ});
    row->AddComponent<Box>()->halfSize = glm::vec3(across, across, side) * 0.5f;
    SceneNode* box = scene.CreateNode("Box", row);
    box->SetLayer(kRowLayer);
    box->SetLocalPosition({kPartsBehindOrigin, -across * 0.5f, 0.0f});
    box->SetLocalEulerAngles({0.0f, 0.0f, kBoxTurnDegrees});
    AddBoxMesh(*box, cube, kBoxColor, FramedFace());
    box->AddComponent<BoxCollider>(cube);
    box->AddComponent<BoxChild>();
    // Upright under the turned box, its top at the box's bottom corner.
    SceneNode* post = scene.CreateNode("Post", box);
    post->SetLocalEulerAngles({0.0f, 0.0f, -kBoxTurnDegrees});
    const float corner = side / std::sqrt(2.0f);
    const glm::vec3 down = glm::vec3(0.0f, -(corner + kPostLength * 0.5f), kPostBehind);
    post->SetPosition(box->Position() + down);
    post->AddComponent<MeshRenderer>(MeshFactory::Box({kPostWidth, kPostLength, kPostWidth}),
                                     Material{.color = kFrameColor});
  }
}

void AddSpikes(Scene& scene, SceneNode& parent, const Gaps& gaps, int rows) {
  static const ExtrudedSolid star = MakeSolid(StarOutline(), kSpikeDepth);
  const glm::vec3 half(kSpikeOuter, kSpikeOuter, kSpikeDepth * 0.5f);

  for (int r = 0; r < rows; ++r) {
    SceneNode* row = scene.CreateNode("Spike Row " + std::to_string(r), &parent);
    row->SetPosition({gaps.X(r) - kPartsBehindOrigin, kSpikeTopY, kRowZ});
    row->AddComponent<Spike>()->halfSize = half;
    SceneNode* spike = scene.CreateNode("Spike", row);
    spike->SetLayer(kRowLayer);
    spike->SetLocalPosition({kPartsBehindOrigin, -kSpikeOuter, 0.0f});
    spike->AddComponent<MeshRenderer>(star.mesh,
                                      Material{.color = glm::vec4(1.0f), .texture = StarFace()});
    spike->AddComponent<MeshCollider>(star.vertices, star.indices);
    spike->AddComponent<SpikeChild>();
  }
}

void AddTrampolines(Scene& scene, SceneNode& parent, const Gaps& gaps, int rows) {
  const glm::vec3 matSize(gaps.width - 2.0f * kMatClearance, kMatThickness, kMatDepth);
  for (int t = 0; t < rows; ++t) {
    SceneNode* row = scene.CreateNode("Trampoline " + std::to_string(t), &parent);
    row->SetPosition({gaps.X(t), kMatY, kRowZ});
    row->AddComponent<Trampoline>()->halfSize = matSize * 0.5f;
    // The colour themes recolour a trampoline's first child: its mat.
    SceneNode* mat = scene.CreateNode("Mat", row);
    mat->SetLayer(kRowLayer);
    AddBoxMesh(*mat, matSize, kMatColor, PadFace());
    mat->AddComponent<BoxCollider>(matSize);
    mat->AddComponent<TrampolineChild>()->pushSpeed = kBouncePush;
    auto* squash = mat->AddComponent<TrampolineSquash>();
    squash->depth = kSquashDepth;
    squash->settle = kSquashSettle;
    for (const float side : {-1.0f, 1.0f}) {
      SceneNode* leg = scene.CreateNode("Leg", row);
      const float x = side * (matSize.x * 0.5f - kLegInset - kLegWidth * 0.5f);
      leg->SetLocalPosition({x, -(kMatThickness + kLegLength) * 0.5f, 0.0f});
      leg->AddComponent<MeshRenderer>(MeshFactory::Box({kLegWidth, kLegLength, kLegWidth}),
                                      Material{.color = kFrameColor});
    }
  }
}

void FitTrampolines(RowPoolBase& pool, const SoundBank& sounds) {
  static_cast<TrampolineSpawner&>(pool).bounceAudioClip = sounds.Find("bounce");
}

// A kind's template: how many rows it needs and how they are made, and what its pool is given.
struct RowTemplate {
  std::string_view kind;  // the row band's
  int phoneRows;          // rows on a phone's view...
  int rowsPastWalls;      // ... and on a wider one, this many more than the walls it needs
  void (*addRows)(Scene& scene, SceneNode& parent, const Gaps& gaps, int rows);
  void (*fitPool)(RowPoolBase& pool, const SoundBank& sounds);  // null when nothing
};

constexpr std::array kTemplates{
    RowTemplate{"BoxesParent", kPhoneRows, 0, &AddBoxes, nullptr},
    RowTemplate{"SpikesParent", kPhoneRows, 0, &AddSpikes, nullptr},
    RowTemplate{"TrampolineParent", kPhoneTrampolines, kTrampolinesPastWalls, &AddTrampolines,
                &FitTrampolines},
};

const RowTemplate& TemplateOf(std::string_view kind) {
  for (const RowTemplate& t : kTemplates)
    if (t.kind == kind) return t;
  assert(false && "every row band has its template here");
  return kTemplates.front();
}

}  // namespace

const RowRefs::Kind& RowRefs::Of(std::string_view kind) const {
  const std::span<const RowBand> bands = RowBands();
  for (size_t i = 0; i < bands.size() && i < kinds.size(); ++i)
    if (bands[i].kind == kind) return kinds[i];
  assert(false && "no such kind of row");
  return kinds.front();
}

RowRefs BuildRows(Scene& scene, const SoundBank& sounds, const CourseRefs& course) {
  RowRefs refs;
  const Gaps gaps = GapsOf(course);
  // Each kind: its group parent holding its rows, then its pool beside it at the walls' spacing.
  for (const RowBand& band : RowBands()) {
    const RowTemplate& t = TemplateOf(band.kind);
    SceneNode* parent = scene.CreateNode(band.kind);
    band.classes.addParent(*parent);
    t.addRows(scene, *parent, gaps, std::max(t.phoneRows, gaps.viewWalls + t.rowsPastWalls));
    RowPoolBase* pool = band.classes.addPool(*scene.CreateNode(band.poolName));
    pool->spacing = gaps.spacing;
    if (t.fitPool) t.fitPool(*pool, sounds);
    refs.kinds.push_back({parent, pool});
  }

  SceneNode* settings = scene.CreateNode("LevelSettings");
  LevelSettings* ls = settings->AddComponent<LevelSettings>();
  ls->themes.assign(kThemes.begin(), kThemes.end());
  refs.levelSettings = ls;
  return refs;
}

}  // namespace plk
