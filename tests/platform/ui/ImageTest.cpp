/*
 * Checks the triangles an Image builds for its filled, simple and sliced types, then the scale and
 * placement of a Canvas. The image tests change the fixture's one image, rebuild its triangles and
 * judge them by total area and by whether chosen points are covered, rather than by how the shape
 * is split up. The canvas tests compare world positions with what the camera projects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "tests/support/RenderTestSupport.h"

namespace plk {
namespace {

// Sums half the cross product of two edges for each three vertices, ignoring z. The absolute value
// makes winding irrelevant, and overlapping triangles count twice, so an exact total also speaks
// against overlap when the covered region is right.
float Area(const std::vector<QuadVertex>& tris) {
  float a = 0.0f;
  for (size_t i = 0; i < tris.size(); i += 3) {
    const glm::vec3 u = tris[i + 1].position - tris[i].position;
    const glm::vec3 v = tris[i + 2].position - tris[i].position;
    a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
  }
  return a;
}

// A point is inside when it lies on the same side of all three edges. Either sign is accepted
// because the winding is not fixed, and a point on an edge counts as covered.
bool Covers(const std::vector<QuadVertex>& tris, glm::vec2 p) {
  for (size_t i = 0; i < tris.size(); i += 3) {
    const glm::vec2 a(tris[i].position), b(tris[i + 1].position), c(tris[i + 2].position);
    auto side = [p](glm::vec2 s, glm::vec2 e) {
      return (e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x);
    };
    const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

class Images : public testing::Test {
 protected:
  Images() {
    image = s.scene.CreateNode("Timer")->AddComponent<Image>();
    image->size = {200.0f, 100.0f};
    image->pivot = {0.0f, 0.0f};  // the rectangle is (0,0)..(200,100)
    image->type = Image::Type::Filled;
  }
  std::vector<QuadVertex> Build() {
    std::vector<QuadVertex> out;
    image->BuildLocal(out, 1.0f);
    return out;
  }
  test::PresentedScene s;
  Image* image = nullptr;
};

TEST_F(Images, LinearFillsCoverTheirShareFromTheirOrigin) {
  // The two points lie on either side of the cut. A fill of 0.3 across 200 units cuts at x = 60
  // from the left or 140 from the right; 0.75 of 100 cuts at y = 75 from the bottom or 25 from the
  // top.
  struct Case {
    Image::FillMethod method;
    int origin;
    float fill;
    glm::vec2 in, out;
  } cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.3f, {50, 50}, {70, 50}},
      {Image::FillMethod::Horizontal, 1, 0.3f, {150, 50}, {130, 50}},
      {Image::FillMethod::Vertical, 0, 0.75f, {100, 70}, {100, 80}},
      {Image::FillMethod::Vertical, 1, 0.75f, {100, 30}, {100, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.fill;
    const auto tris = Build();
    EXPECT_NEAR(Area(tris), c.fill * 200.0f * 100.0f, 1e-2f);
    EXPECT_TRUE(Covers(tris, c.in));
    EXPECT_FALSE(Covers(tris, c.out));
  }

  // The texture is cut with the rectangle, not squeezed into it.
  image->sprite = std::make_shared<Sprite>(Sprite{.uvMin = {0.5f, 0.0f}, .uvMax = {1.0f, 0.5f}});
  // The sprite spans u from 0.5 to 1.0, so cutting the rectangle in half must end at 0.75.
  // Squeezing the whole sprite into the half would still reach 1.0.
  image->fillMethod = Image::FillMethod::Horizontal;
  image->fillOrigin = 0;
  image->fillAmount = 0.5f;
  float maxU = 0.0f;
  for (const QuadVertex& v : Build()) maxU = std::max(maxU, v.uv.x);
  EXPECT_FLOAT_EQ(maxU, 0.75f);
}

TEST_F(Images, RadialFillSweepsFromEachOriginInBothDirections) {
  image->fillMethod = Image::FillMethod::Radial360;
  // The sweep is even in a square stretched to the rectangle, not in true degrees. A real
  // 45-degree ray from the centre (100, 50) would meet the bottom edge at x = 50 and enclose 1250,
  // where an eighth must give 2500.
  for (int origin = 0; origin < 4; ++origin)
    for (bool clockwise : {true, false})
      for (int eighths = 0; eighths <= 8; ++eighths) {
        SCOPED_TRACE(testing::Message() << origin << (clockwise ? " cw " : " ccw ") << eighths);
        image->fillOrigin = origin;
        image->fillClockwise = clockwise;
        image->fillAmount = eighths / 8.0f;
        // Each eighth of a turn reaches the next corner or edge middle: an eighth of the area.
        EXPECT_NEAR(Area(Build()), eighths / 8.0f * 200.0f * 100.0f, 0.05f);
      }

  // A quarter from the bottom, clockwise, is the bottom-left quarter.
  image->fillOrigin = 0;
  image->fillClockwise = true;
  image->fillAmount = 0.25f;
  auto tris = Build();
  EXPECT_TRUE(Covers(tris, {40, 20}));
  EXPECT_FALSE(Covers(tris, {160, 20}));
  EXPECT_FALSE(Covers(tris, {40, 80}));
  // The same quarter swept the other way from the bottom is the bottom-right one.
  image->fillClockwise = false;
  tris = Build();
  EXPECT_TRUE(Covers(tris, {160, 20}));
  EXPECT_FALSE(Covers(tris, {40, 20}));

  // A fill between the eighths is partway along an edge.
  image->fillAmount = 0.2f;
  EXPECT_GT(Area(Build()), 0.125f * 20000.0f);
  EXPECT_LT(Area(Build()), 0.25f * 20000.0f);
}

TEST_F(Images, OnlyFilledImagesUseTheFillAmount) {
  // If a simple image used this amount, its area would be 2000 instead of the full 20000.
  image->fillAmount = 0.1f;
  image->type = Image::Type::Simple;
  EXPECT_NEAR(Area(Build()), 20000.0f, 1e-2f);
  image->type = Image::Type::Filled;
  image->fillAmount = 1.7f;  // clamped
  EXPECT_NEAR(Area(Build()), 20000.0f, 1e-1f);
  // Clamped to zero, which gives no vertices at all rather than triangles without area.
  image->fillAmount = -1.0f;
  EXPECT_TRUE(Build().empty());
}

TEST_F(Images, SlicedImagesKeepTheirCornersUnstretched) {
  image->type = Image::Type::Sliced;
  image->sprite = Icons::Get(Icon::RoundedRect);  // 40-pixel borders at 100 pixels per unit
  const glm::vec4 border = image->sprite->border;
  // The positions and texture coordinates below are worked out from 40-pixel borders, so the test
  // stops here if the icon has others.
  ASSERT_EQ(border, glm::vec4(40.0f));
  auto tris = Build();
  // Three columns by three rows, each piece two triangles of three vertices: 54 in all.
  ASSERT_EQ(tris.size(), 9u * 6u);
  EXPECT_NEAR(Area(tris), 20000.0f, 1e-2f);
  // The bottom-left piece: 40 x 40 units showing exactly the sprite's bottom-left 40 pixels.
  const glm::vec2 uvPerPixel =
      (image->sprite->uvMax - image->sprite->uvMin) / image->sprite->pixelSize;
  // Vertex 2 is the first piece's corner diagonally opposite the image's own corner. Its v is
  // counted back from uvMax because v runs downwards while the image's y runs upwards.
  EXPECT_EQ(glm::vec2(tris[2].position), glm::vec2(40.0f, 40.0f));
  EXPECT_NEAR(tris[2].uv.x, image->sprite->uvMin.x + 40.0f * uvPerPixel.x, 1e-6f);
  EXPECT_NEAR(tris[2].uv.y, image->sprite->uvMax.y - 40.0f * uvPerPixel.y, 1e-6f);

  // Smaller than its borders: they shrink together, and nothing is left between them.
  image->size = {60.0f, 60.0f};
  tris = Build();
  EXPECT_EQ(tris.size(), 4u * 6u);
  EXPECT_EQ(glm::vec2(tris[2].position), glm::vec2(30.0f, 30.0f));
  EXPECT_NEAR(Area(tris), 3600.0f, 1e-2f);
}

TEST(CanvasScale, IsInPlaceBeforeTheFirstFrameWhateverTheBuildOrder) {
  test::PresentedScene s;
  // Removes the support scene's camera so that the one built after the canvas is what Camera::Main
  // finds.
  s.scene.DestroyNow(&s.camera->Node());
  SceneNode* panel = nullptr;
  s.scene.RegisterScene(0, [&panel](Scene& scene) {
    SceneNode* canvas = scene.CreateNode("Canvas");  // before the camera
    canvas->AddComponent<Canvas>();
    panel = scene.CreateNode("Panel", canvas);
    panel->SetLocalPosition({0.0f, 585.0f, 0.0f});  // a quarter of the height above the centre
    SceneNode* cam = scene.CreateNode("Main Camera");
    cam->SetPosition({3.0f, 2.0f, -10.0f});
    cam->AddComponent<Camera>();
  });
  // No frame is run after loading, so the canvas must already be placed and scaled when LoadScene
  // returns.
  s.scene.LoadScene(0);
  Camera* cam = Camera::Main(s.scene);
  ASSERT_NE(cam, nullptr);
  // The screen is 1080 x 2340 and the scale 1, so the panel's 585 units are 585 pixels above the
  // centre (540, 1170), at a depth of 10 from the camera.
  const glm::vec3 expected = cam->ScreenToWorld({540.0f, 1170.0f + 585.0f, 10.0f});
  EXPECT_NEAR(panel->Position().x, expected.x, 1e-4f);
  EXPECT_NEAR(panel->Position().y, expected.y, 1e-4f);
  EXPECT_NEAR(panel->Position().z, expected.z, 1e-4f);
}

TEST(CanvasScale, FollowsTheScreenFromTheReferenceResolution) {
  // Width and height are each divided by the 1080 x 2340 reference. At 2160 x 2340 the ratios are
  // 2 and 1: match 0 takes the width's, match 1 the height's, and 0.5 their geometric mean, the
  // square root of 2.
  struct Case {
    glm::ivec2 screen;
    float match;
    float scale;
  } cases[] = {
      {{1080, 2340}, 0.5f, 1.0f},
      {{540, 1170}, 0.5f, 0.5f},
      {{2160, 2340}, 0.0f, 2.0f},
      {{2160, 2340}, 1.0f, 1.0f},
      {{2160, 2340}, 0.5f, std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    test::PresentedScene s(c.screen);
    // Off the world's origin, so a canvas that never moved to its camera would miss the screen's
    // centre.
    s.camera->Node().SetPosition({4.0f, 1.0f, -10.0f});
    auto* canvas = s.scene.CreateNode("Canvas")->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = c.match;
    s.Frame();
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
    // The size is in canvas units: 540 pixels at scale 0.5 are 1080 units wide.
    EXPECT_NEAR(canvas->Size().x, c.screen.x / c.scale, 1e-2f);
    // In the camera's view plane, one canvas unit spans ScaleFactor pixels.
    const glm::vec3 origin = canvas->Node().Position();
    EXPECT_NEAR(s.camera->WorldToScreen(origin).x, c.screen.x * 0.5f, 1e-2f);
    EXPECT_NEAR(s.camera->WorldToScreen(origin).z, canvas->planeDistance, 1e-4f);
    const glm::vec3 unitRight = canvas->Node().LocalToWorld() * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(s.camera->WorldToScreen(unitRight).x - s.camera->WorldToScreen(origin).x, c.scale,
                1e-3f);
  }
}

}  // namespace
}  // namespace plk
