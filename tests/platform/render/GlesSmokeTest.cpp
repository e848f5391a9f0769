#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/render/GlesBackend.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/support/RenderTestSupport.h"

namespace plk {
namespace {

constexpr glm::ivec2 kScreen{360, 780};
const glm::vec4 kBackground{0.1f, 0.15f, 0.35f, 1.0f};
const glm::vec4 kRed{0.9f, 0.15f, 0.1f, 1.0f};
const glm::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const RgbImage& img, glm::vec2 screen) {
  // Screen points count from the bottom; image rows from the top.
  const int x = static_cast<int>(screen.x), y = img.height - 1 - static_cast<int>(screen.y);
  const uint8_t* p = img.At(x, y);
  return {p[0], p[1], p[2]};
}

void ExpectColour(const RgbImage& img, glm::vec2 screen, glm::vec3 expected, const char* what) {
  SCOPED_TRACE(what);
  const Rgb got = PixelAt(img, screen);
  EXPECT_NEAR(got.r, expected.r * 255.0f, 6.0f);
  EXPECT_NEAR(got.g, expected.g * 255.0f, 6.0f);
  EXPECT_NEAR(got.b, expected.b * 255.0f, 6.0f);
}

// The renderer's shading: ambient 0.45, the rest from the light along (0.3, -0.55, 0.78).
float Shade(glm::vec3 normal) {
  const glm::vec3 light = glm::normalize(glm::vec3(0.3f, -0.55f, 0.78f));
  return 0.45f + 0.55f * std::max(0.0f, glm::dot(normal, -light));
}

TEST(GlesSmoke, OffscreenFrameShowsLitBlocksASpriteAndAText) {
  std::string error;
  auto backend = GlesBackend::CreateOffscreen(error);
  if (!backend) GTEST_SKIP() << "no offscreen OpenGL ES here: " << error;
  GlesBackend* gl = backend.get();

  Scene scene;
  Presentation p = InstallPresentation(scene, std::move(backend), kScreen);
  SceneNode* camNode = scene.CreateNode("Main Camera");
  camNode->SetTag("MainCamera");
  Camera* cam = camNode->AddComponent<Camera>();
  cam->backgroundColor = kBackground;
  // Looking down and to the right, so a block shows its top and left faces too.
  camNode->SetEulerAngles({15.0f, 20.0f, 0.0f});
  camNode->SetPosition(glm::vec3(0.0f, 0.5f, 0.0f) - camNode->Forward() * 10.0f);

  SceneNode* block = scene.CreateNode("Block");
  block->SetPosition({-0.6f, 1.5f, 0.0f});
  block->SetLocalScale({2.0f, 1.2f, 1.2f});
  block->AddComponent<MeshRenderer>(MeshFactory::UnitBox(), Material{.color = kRed});

  SceneNode* dot = scene.CreateNode("Dot");
  dot->SetPosition({1.4f, -1.2f, 0.0f});
  auto* sprite = dot->AddComponent<SpriteRenderer>();
  sprite->sprite = Icons::Get(Icon::Disc);
  sprite->color = kGreen;
  sprite->size = {1.5f, 1.5f};

  // One spark, drawn with the soft dot's corner of the icon atlas.
  SceneNode* sparkNode = scene.CreateNode("Spark");
  auto* spark = sparkNode->AddComponent<ParticleSystem>();
  spark->simulationSpace = SimulationSpace::World;
  spark->sprite = Icons::Get(Icon::SoftDot);
  spark->Stop(true);
  Particle one;
  one.position = {-1.0f, -2.6f, 0.0f};
  one.startSize = 1.0f;
  one.startColor = {1.0f, 0.9f, 0.1f, 1.0f};
  one.startLifetime = one.remainingLifetime = 100.0f;
  spark->SetParticles(std::span(&one, 1));

  SceneNode* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  SceneNode* panel = scene.CreateNode("Panel", canvas);
  panel->SetLocalPosition({0.0f, 850.0f, 0.0f});
  auto* panelImage = panel->AddComponent<Image>();
  panelImage->size = {600.0f, 200.0f};
  panelImage->color = {0.02f, 0.02f, 0.02f, 1.0f};
  auto* label = scene.CreateNode("Title", panel)->AddComponent<TextLabel>();
  label->size = {600.0f, 200.0f};
  label->fontSize = 120.0f;
  label->style = FontStyle::Bold;
  label->SetText("PLINK");

  scene.RunFrame(1.0f / 60.0f);
  const RenderStats afterFirst = gl->Stats();
  scene.RunFrame(1.0f / 60.0f);
  scene.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(gl->Stats().textureUploads, afterFirst.textureUploads);  // atlas and label, once
  EXPECT_EQ(gl->Stats().textureUploads, 2u);
  EXPECT_EQ(gl->Stats().meshUploads, 2u);  // the box and the particle quad

  RgbImage shot;
  ASSERT_TRUE(p.render.Capture(shot, error)) << error;
  ASSERT_EQ(shot.width, kScreen.x);
  ASSERT_EQ(shot.height, kScreen.y);

  ExpectColour(shot, {3, 3}, kBackground, "background");
  const glm::vec3 red(kRed);
  const glm::vec3 blockAt = block->Position();
  ExpectColour(shot, cam->WorldToScreen(blockAt + glm::vec3(0, 0, -0.6f)), red * Shade({0, 0, -1}),
               "front face");
  ExpectColour(shot, cam->WorldToScreen(blockAt + glm::vec3(0, 0.6f, 0)), red * Shade({0, 1, 0}),
               "top face");
  ExpectColour(shot, cam->WorldToScreen(blockAt + glm::vec3(-1.0f, 0, 0)), red * Shade({-1, 0, 0}),
               "left face");
  ExpectColour(shot, cam->WorldToScreen(dot->Position()), glm::vec3(kGreen), "sprite");
  ExpectColour(shot, cam->WorldToScreen(dot->Position() + glm::vec3(0.74f, 0.74f, 0.0f)),
               glm::vec3(kBackground), "beyond the sprite's disc");
  ExpectColour(shot, cam->WorldToScreen(one.position), glm::vec3(one.startColor), "spark");
  ExpectColour(shot, cam->WorldToScreen(one.position + glm::vec3(0.48f, 0.48f, 0.0f)),
               glm::vec3(kBackground), "beyond the spark's glow");

  // The title: white glyphs on the dark panel, inside the panel's rectangle only.
  const glm::vec2 centre = glm::vec2(cam->WorldToScreen(panel->Position()));
  const glm::vec2 half = glm::vec2(300.0f, 100.0f) / 3.0f;  // 1080-unit canvas on 360 pixels
  int white = 0, dark = 0;
  for (int y = static_cast<int>(centre.y - half.y) + 2; y < centre.y + half.y - 2; ++y)
    for (int x = static_cast<int>(centre.x - half.x) + 2; x < centre.x + half.x - 2; ++x) {
      const Rgb c = PixelAt(shot, {x, y});
      if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
      if (c.r < 12 && c.g < 12 && c.b < 12) ++dark;
    }
  EXPECT_GT(white, 300);
  EXPECT_GT(dark, 2000);
  ExpectColour(shot, centre + glm::vec2(half.x + 4.0f, 0.0f), glm::vec3(kBackground),
               "beside the panel");

  // The PNG holds the same pixels.
  const std::string path = std::string(PLK_BINARY_DIR) + "/gles-smoke.png";
  ASSERT_TRUE(p.render.CaptureToPng(path, error)) << error;
  RgbImage loaded;
  ASSERT_TRUE(LoadPng(path, loaded, error)) << error;
  EXPECT_EQ(loaded.width, shot.width);
  EXPECT_EQ(loaded.height, shot.height);
  EXPECT_EQ(loaded.pixels, shot.pixels);
  std::remove(path.c_str());
}

// The main camera ten units before the origin, looking straight at it over the background.
Camera* AddFacingCamera(Scene& scene) {
  SceneNode* camNode = scene.CreateNode("Main Camera");
  camNode->SetTag("MainCamera");
  camNode->SetPosition({0.0f, 0.0f, -10.0f});
  Camera* cam = camNode->AddComponent<Camera>();
  cam->backgroundColor = kBackground;
  return cam;
}

// A small offscreen frame with a camera facing the scene's origin.
constexpr glm::ivec2 kSmall{200, 200};
struct SmallFrame {
  explicit SmallFrame(std::unique_ptr<GlesBackend> backend)
      : p(InstallPresentation(scene, std::move(backend), kSmall)), cam(AddFacingCamera(scene)) {}
  Scene scene;
  Presentation p;
  Camera* cam;
};

using Smoothing = GlesBackend::Smoothing;

// Null, with the reason in `error`, when there is no offscreen GLES here, or none that smooths as
// asked.
std::unique_ptr<SmallFrame> OpenSmallFrame(std::string& error,
                                           Smoothing smoothing = Smoothing::Multisample) {
  auto backend = GlesBackend::CreateOffscreen(error, smoothing);
  if (backend && backend->GetSmoothing() != smoothing) {
    error = "the context offers too few samples a pixel";
    return nullptr;
  }
  return backend ? std::make_unique<SmallFrame>(std::move(backend)) : nullptr;
}

// Runs `expect` on a small frame smoothed each way; skips without offscreen GLES that offers both.
template <typename Expect>
void ForEachSmoothing(Expect expect) {
  constexpr struct {
    const char* name;
    Smoothing smoothing;
  } ways[] = {{"multisampled", Smoothing::Multisample}, {"post pass", Smoothing::PostPass}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    std::string error;
    std::unique_ptr<SmallFrame> frame = OpenSmallFrame(error, way.smoothing);
    if (!frame) GTEST_SKIP() << "no offscreen OpenGL ES here: " << error;
    expect(*frame);
  }
}

// A block turned about the view axis: its slanted sides cross pixel rows part way, and the frame
// shows those pixels blended between block and background instead of as stair steps, while the
// block's face and the background keep their exact colours, smoothed either way.
void ExpectSlantedEdgesSmoothed(SmallFrame& frame) {
  auto& [scene, p, cam] = frame;
  std::string error;
  SceneNode* block = scene.CreateNode("Block");
  block->SetEulerAngles({0.0f, 0.0f, 25.0f});
  block->SetLocalScale({4.0f, 4.0f, 1.0f});
  block->AddComponent<MeshRenderer>(MeshFactory::UnitBox(), Material{.color = kRed, .lit = false});
  scene.RunFrame(1.0f / 60.0f);

  RgbImage shot;
  ASSERT_TRUE(p.render.Capture(shot, error)) << error;
  ExpectColour(shot, cam->WorldToScreen(block->Position()), glm::vec3(kRed), "face");
  ExpectColour(shot, {3, 3}, kBackground, "background");
  const auto near = [](Rgb c, glm::vec3 want) {
    return std::abs(c.r - want.r * 255.0f) < 12.0f && std::abs(c.g - want.g * 255.0f) < 12.0f &&
           std::abs(c.b - want.b * 255.0f) < 12.0f;
  };
  int blended = 0, rows = 0;
  for (int y = 60; y < 140; y += 4, ++rows)
    for (int x = 0; x < kSmall.x; ++x) {
      const Rgb c = PixelAt(shot, {x, y});
      if (!near(c, glm::vec3(kRed)) && !near(c, glm::vec3(kBackground))) ++blended;
    }
  // Each row crosses two slanted sides, and a stair-stepped frame would have no pixel in between;
  // a few samples a pixel can all fall on one side of a crossing, so not every crossing shows one.
  EXPECT_GE(blended, rows);
}

TEST(GlesSmoke, SlantedEdgesAreSmoothedAndFlatAreasKept) {
  ForEachSmoothing(ExpectSlantedEdgesSmoothed);
}

// See-through and unlit, a solid shows its front and back faces both over what lies behind it and
// a sheet its one face, whichever of them the renderer actually rasterises.
// A see-through cover of one colour over the whole screen (a menu's dimmed background) dims the
// world under it and leaves the UI drawn after it as it is, smoothed either way.
void ExpectCoverDimsOnlyTheWorld(SmallFrame& frame) {
  auto& [scene, p, cam] = frame;
  SceneNode* block = scene.CreateNode("Block");
  block->SetLocalScale({4.0f, 4.0f, 1.0f});
  block->AddComponent<MeshRenderer>(MeshFactory::UnitBox(), Material{.color = kRed, .lit = false});
  SceneNode* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  const glm::vec4 dim{0.04f, 0.05f, 0.1f, 0.55f};
  auto* cover = scene.CreateNode("Cover", canvas)->AddComponent<Image>();
  cover->size = {4000.0f, 4000.0f};
  cover->color = dim;
  SceneNode* badge = scene.CreateNode("Badge", canvas);
  badge->SetLocalPosition({-300.0f, -300.0f, 0.0f});
  auto* badgeImage = badge->AddComponent<Image>();
  badgeImage->size = {150.0f, 150.0f};
  badgeImage->color = kGreen;
  scene.RunFrame(1.0f / 60.0f);

  std::string error;
  RgbImage shot;
  ASSERT_TRUE(p.render.Capture(shot, error)) << error;
  const auto dimmed = [&dim](glm::vec4 c) { return glm::mix(glm::vec3(c), glm::vec3(dim), dim.a); };
  ExpectColour(shot, cam->WorldToScreen(block->Position()), dimmed(kRed), "the block");
  ExpectColour(shot, {3, 3}, dimmed(kBackground), "the background");
  ExpectColour(shot, cam->WorldToScreen(badge->Position()), glm::vec3(kGreen), "the badge");
}

TEST(GlesSmoke, ACoverOverTheWholeScreenDimsOnlyTheWorld) {
  ForEachSmoothing(ExpectCoverDimsOnlyTheWorld);
}

TEST(GlesSmoke, SeeThroughSolidsShowBothLayersAndSheetsOne) {
  std::string error;
  std::unique_ptr<SmallFrame> frame = OpenSmallFrame(error);
  if (!frame) GTEST_SKIP() << "no offscreen OpenGL ES here: " << error;
  auto& [scene, p, cam] = *frame;
  const glm::vec4 tint{0.9f, 0.8f, 0.1f, 0.4f};
  const auto through = [&](int layers) {
    const float behind = std::pow(1.0f - tint.a, static_cast<float>(layers));
    return glm::vec3(kBackground) * behind + glm::vec3(tint) * (1.0f - behind);
  };
  const struct {
    const char* what;
    std::shared_ptr<const Mesh> mesh;
    glm::vec3 at;
    int layers;
  } cases[] = {
      {"solid", MeshFactory::UnitBox(), {-1.5f, 0.0f, 0.0f}, 2},
      {"sheet", MeshFactory::Quad(), {1.5f, 0.0f, 0.0f}, 1},
  };
  for (const auto& c : cases) {
    SceneNode* node = scene.CreateNode(c.what);
    node->SetPosition(c.at);
    node->SetLocalScale({2.0f, 2.0f, 1.0f});
    node->AddComponent<MeshRenderer>(c.mesh, Material{.color = tint, .lit = false});
  }
  scene.RunFrame(1.0f / 60.0f);
  RgbImage shot;
  ASSERT_TRUE(p.render.Capture(shot, error)) << error;
  for (const auto& c : cases)
    ExpectColour(shot, cam->WorldToScreen(c.at), through(c.layers), c.what);
}

// The frame changes size between frames (a window resized or rotated): each frame is drawn whole
// at its own size, the world smoothed under the UI either way, nothing left of the size before.
void ExpectEachSizeDrawnWhole(SmallFrame& frame) {
  std::string error;
  auto& [scene, p, cam] = frame;
  SceneNode* block = scene.CreateNode("Block");
  block->SetPosition({0.0f, 2.2f, 0.0f});
  block->SetLocalScale({1.5f, 1.5f, 1.0f});
  block->AddComponent<MeshRenderer>(MeshFactory::UnitBox(), Material{.color = kRed, .lit = false});
  SceneNode* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  SceneNode* bar = scene.CreateNode("Bar", canvas);  // across the middle of the screen
  auto* barImage = bar->AddComponent<Image>();
  barImage->size = {1080.0f, 120.0f};
  barImage->color = kGreen;

  for (const glm::ivec2 size : {glm::ivec2{200, 200}, glm::ivec2{150, 320}, glm::ivec2{300, 180}}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    p.render.GetScreen().SetSize(size);
    scene.RunFrame(1.0f / 60.0f);
    RgbImage shot;
    ASSERT_TRUE(p.render.Capture(shot, error)) << error;
    ASSERT_EQ(shot.width, size.x);
    ASSERT_EQ(shot.height, size.y);
    ExpectColour(shot, cam->WorldToScreen(block->Position()), glm::vec3(kRed), "block");
    ExpectColour(shot, {2, 2}, kBackground, "lower corner");
    ExpectColour(shot, {size.x - 3, size.y - 3}, kBackground, "upper corner");
    ExpectColour(shot, glm::vec2(size) * 0.5f, glm::vec3(kGreen), "bar");
  }
}

TEST(GlesSmoke, FramesOfChangingSizeAreDrawnWhole) { ForEachSmoothing(ExpectEachSizeDrawnWhole); }

// A star icon `size` wide at the origin, and a line of text on the UI.
void AddStarAndText(Scene& scene, float size) {
  auto* star = scene.CreateNode("Star")->AddComponent<SpriteRenderer>();
  star->sprite = Icons::Get(Icon::Star);
  star->size = {size, size};
  SceneNode* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  auto* label = scene.CreateNode("Best", canvas)->AddComponent<TextLabel>();
  label->size = {1000.0f, 300.0f};
  label->fontSize = 200.0f;
  label->SetText("BEST 12");
}

// A lit course with shadows, sky and fog: a floor and a block (one batch of boxes, then a piece's),
// a see-through box of the same mesh, a sprite and a label; `extra` a second block, so the piece's
// instances start one later.
struct Course {
  MeshRenderer* glass = nullptr;
  MeshRenderer* extra = nullptr;
};

Course BuildCourse(SmallFrame& frame) {
  auto& [scene, p, cam] = frame;
  Atmosphere look;
  look.skyLift = 0.3f;
  look.fogNear = 8.0f;
  look.fogFar = 30.0f;
  look.fogMax = 0.5f;
  look.shadows = true;
  look.shadowFar = 30.0f;
  p.render.SetAtmosphere(look);
  const auto add = [&](const char* name, std::shared_ptr<const Mesh> mesh, glm::vec3 at,
                       glm::vec3 scale, Material material) {
    SceneNode* n = scene.CreateNode(name);
    n->SetPosition(at);
    n->SetLocalScale(scale);
    return n->AddComponent<MeshRenderer>(std::move(mesh), material);
  };
  Course c;
  add("Floor", MeshFactory::UnitBox(), {0.0f, -2.0f, 1.0f}, {8.0f, 0.5f, 6.0f}, {.color = kGreen});
  add("Block", MeshFactory::UnitBox(), {-1.0f, 0.0f, 0.0f}, {1.5f, 1.5f, 1.5f}, {.color = kRed});
  c.extra = add("Extra", MeshFactory::UnitBox(), {-2.5f, 2.0f, 0.0f}, {1.0f, 1.0f, 1.0f},
                {.color = kRed});
  add("Piece", MeshFactory::Piece(PieceShape::Pentagon), {1.5f, 1.0f, -1.0f}, {1.2f, 1.2f, 1.2f},
      {.color = kRed});
  c.glass = add("Glass", MeshFactory::UnitBox(), {1.5f, -1.0f, -2.0f}, {1.0f, 1.0f, 1.0f},
                {.color = {0.9f, 0.8f, 0.1f, 0.5f}, .lit = false});
  AddStarAndText(scene, 1.5f);
  return c;
}

// The back end sets only the state, uniforms and instance inputs that changed. A frame drawn after
// a different one, with other code's GL state left in the context between them, shows the same
// pixels as the same frame drawn first by a back end of its own: nothing skipped was stale.
TEST(GlesSmoke, AFrameLooksTheSameWhateverWasDrawnBefore) {
  for (const Smoothing smoothing : {Smoothing::Multisample, Smoothing::PostPass}) {
    SCOPED_TRACE(smoothing == Smoothing::Multisample ? "multisampled" : "post pass");
    std::string error;
    std::unique_ptr<SmallFrame> fresh = OpenSmallFrame(error, smoothing);
    std::unique_ptr<SmallFrame> used = OpenSmallFrame(error, smoothing);
    if (!fresh || !used) GTEST_SKIP() << "no offscreen OpenGL ES here: " << error;

    BuildCourse(*fresh).extra->Node().SetActive(false);
    fresh->scene.RunFrame(1.0f / 60.0f);
    RgbImage expected;
    ASSERT_TRUE(fresh->p.render.Capture(expected, error)) << error;
    // The see-through box is drawn where it stands, its instance its own.
    const Rgb glass = PixelAt(expected, fresh->cam->WorldToScreen({1.5f, -1.0f, -2.0f}));
    EXPECT_GT(glass.r, glass.b + 60);

    // Another frame first: the piece's instances one later, the glass opaque, the camera and so
    // the light's view elsewhere.
    const Course c = BuildCourse(*used);
    c.glass->GetMaterial().color.a = 1.0f;
    used->cam->Node().SetPosition({0.5f, 0.3f, -11.0f});
    used->scene.RunFrame(1.0f / 60.0f);
    // Other code's state in the same context.
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (const GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
      glActiveTexture(unit);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);

    c.extra->Node().SetActive(false);
    c.glass->GetMaterial().color.a = 0.5f;
    used->cam->Node().SetPosition({0.0f, 0.0f, -10.0f});
    used->scene.RunFrame(1.0f / 60.0f);
    RgbImage shot;
    ASSERT_TRUE(used->p.render.Capture(shot, error)) << error;
    EXPECT_TRUE(shot.pixels == expected.pixels);
  }
}

// The sky's gradient, and what is blended over it (a see-through box, an additive spark), come out
// the same whichever way the frame is smoothed: the post pass lays the sky under the world as it
// smooths it, the multisampled frame draws the sky first.
TEST(GlesSmoke, TheSkyAndWhatIsBlendedOverItLookTheSameEitherWay) {
  RgbImage shots[2];
  glm::vec2 glassAt{}, sparkAt{};
  for (const Smoothing smoothing : {Smoothing::Multisample, Smoothing::PostPass}) {
    std::string error;
    std::unique_ptr<SmallFrame> frame = OpenSmallFrame(error, smoothing);
    if (!frame) GTEST_SKIP() << "no offscreen OpenGL ES here: " << error;
    const Course c = BuildCourse(*frame);
    const glm::vec3 glass(1.5f, 2.6f, -2.0f), spark(2.8f, -0.6f, -3.0f);
    c.glass->Node().SetPosition(glass);
    auto* sparks = frame->scene.CreateNode("Spark")->AddComponent<ParticleSystem>();
    sparks->simulationSpace = SimulationSpace::World;
    sparks->sprite = Icons::Get(Icon::SoftDot);
    sparks->blend = BlendMode::Additive;
    sparks->Stop(true);
    Particle one;
    one.position = spark;
    one.startSize = 1.0f;
    one.startColor = {0.9f, 0.3f, 0.1f, 0.6f};
    one.startLifetime = one.remainingLifetime = 100.0f;
    sparks->SetParticles(std::span(&one, 1));
    frame->scene.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(frame->p.render.Capture(shots[smoothing == Smoothing::PostPass], error)) << error;
    glassAt = frame->cam->WorldToScreen(glass);
    sparkAt = frame->cam->WorldToScreen(spark);
  }
  const RgbImage& drawn = shots[0];
  const glm::vec2 top(drawn.width / 2, drawn.height - 3), bottom(drawn.width - 3, 2);
  const Rgb skyTop = PixelAt(drawn, top), skyBottom = PixelAt(drawn, bottom);
  EXPECT_GT(skyTop.r + skyTop.g + skyTop.b, skyBottom.r + skyBottom.g + skyBottom.b + 60);
  const Rgb glass = PixelAt(drawn, glassAt);
  EXPECT_GT(glass.r, glass.b + 40);
  const Rgb spark = PixelAt(drawn, sparkAt), skyBeside = PixelAt(drawn, sparkAt + glm::vec2(0, 25));
  EXPECT_GT(spark.r, skyBeside.r + 40);
  for (const auto& [what, at] :
       {std::pair{"sky at the top", top}, std::pair{"sky at the bottom", bottom},
        std::pair{"glass over the sky", glassAt}, std::pair{"spark over the sky", sparkAt}}) {
    SCOPED_TRACE(what);
    const Rgb a = PixelAt(shots[0], at), b = PixelAt(shots[1], at);
    EXPECT_NEAR(a.r, b.r, 2);
    EXPECT_NEAR(a.g, b.g, 2);
    EXPECT_NEAR(a.b, b.b, 2);
  }
}

// An icon and a line of text drawn by a back end of its own; false when there is no GLES here.
bool DrawIconAndText(RgbImage& shot, std::string& error) {
  std::unique_ptr<SmallFrame> frame = OpenSmallFrame(error);
  if (!frame) return false;
  auto& [scene, p, cam] = *frame;
  AddStarAndText(scene, 4.0f);
  scene.RunFrame(1.0f / 60.0f);
  return p.render.Capture(shot, error);
}

// The second back end finds the shared atlas's CPU copy let go by the first, and has it painted
// again: both frames are the same to the pixel.
TEST(GlesSmoke, CopiesLetGoOnceUploadedArePaintedAgainForTheNextBackEnd) {
  std::string error;
  RgbImage first, second;
  if (!DrawIconAndText(first, error)) GTEST_SKIP() << "no offscreen OpenGL ES here: " << error;
  EXPECT_FALSE(Icons::Get(Icon::Star)->texture->HoldsPixels());
  ASSERT_TRUE(DrawIconAndText(second, error)) << error;
  EXPECT_EQ(second.pixels, first.pixels);
  const glm::vec3 back(kBackground);
  int drawn = 0;
  for (int y = 0; y < first.height; ++y)
    for (int x = 0; x < first.width; ++x)
      if (first.At(x, y)[0] > back.r * 255.0f + 60.0f) ++drawn;
  EXPECT_GT(drawn, 500);  // the star and the text, not an empty frame twice
}

TEST(GlesSmoke, HeadlessCaptureFailsWithAReason) {
  test::PresentedScene s;
  s.Frame();
  RgbImage shot;
  std::string error;
  EXPECT_FALSE(s.render->Capture(shot, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(s.render->CaptureToPng(std::string(PLK_BINARY_DIR) + "/never.png", error));
}

}  // namespace
}  // namespace plk
