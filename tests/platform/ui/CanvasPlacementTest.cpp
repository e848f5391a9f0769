/*
 * Checks that a canvas follows everything its place depends on and is left alone when nothing
 * changes. The fixture builds a scene and runs it until the canvas is placed; a case then applies
 * its change, runs one more frame and projects the canvas back onto the screen. Expected values
 * are read after the change, so one check in pixels serves any camera pose, zoom or screen size.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiAnchor.h"
#include "tests/support/RenderTestSupport.h"

namespace plk {
namespace {

// A canvas over a camera that hangs from a rig, with a corner held by an anchor.
struct PlacedCanvas {
  PlacedCanvas() {
    rig = s.scene.CreateNode("Rig");
    // Moving the rig carries the camera along without a write to the camera's own node, so the
    // canvas has to notice a change further up the tree.
    s.camera->Node().SetParent(rig);
    canvas = s.scene.CreateNode("Canvas")->AddComponent<Canvas>();
    corner = s.scene.CreateNode("Corner", &canvas->Node());
    auto* anchor = corner->AddComponent<UiAnchor>();
    anchor->anchor = {1.0f, 1.0f};
    anchor->ApplyNow();  // the canvas placed itself before the corner was there
    s.Frame();
    s.Frame();
  }

  // In the camera's view plane at the plane distance, turned like the camera, one canvas unit
  // spanning ScaleFactor pixels along the screen's axes, and the corner on the screen's corner.
  void ExpectPlaced() const {
    const Camera* cam = canvas->GetCamera();
    ASSERT_NE(cam, nullptr);
    const glm::vec2 screen(s.render->GetScreen().Size());
    const glm::mat4 m = canvas->Node().LocalToWorld();
    // WorldToScreen gives pixels in x and y and the depth in z. Taking the projected origin from
    // the points one unit along each axis leaves what a unit spans: at scale 2, right is (2, 0)
    // and up is (0, 2), and a roll against the camera would leak into the other axis.
    const glm::vec3 origin = cam->WorldToScreen(glm::vec3(m * glm::vec4(0, 0, 0, 1)));
    const glm::vec3 right = cam->WorldToScreen(glm::vec3(m * glm::vec4(1, 0, 0, 1))) - origin;
    const glm::vec3 up = cam->WorldToScreen(glm::vec3(m * glm::vec4(0, 1, 0, 1))) - origin;
    const float scale = canvas->ScaleFactor();
    EXPECT_NEAR(origin.x, screen.x * 0.5f, 1e-2f);
    EXPECT_NEAR(origin.y, screen.y * 0.5f, 1e-2f);
    EXPECT_NEAR(origin.z, canvas->planeDistance, 1e-3f);
    EXPECT_NEAR(right.x, scale, 1e-3f);
    EXPECT_NEAR(right.y, 0.0f, 1e-3f);
    EXPECT_NEAR(up.x, 0.0f, 1e-3f);
    EXPECT_NEAR(up.y, scale, 1e-3f);
    const glm::vec3 c = cam->WorldToScreen(corner->Position());
    EXPECT_NEAR(c.x, screen.x, 0.05f);
    EXPECT_NEAR(c.y, screen.y, 0.05f);
  }

  test::PresentedScene s;
  SceneNode* rig = nullptr;
  Canvas* canvas = nullptr;
  SceneNode* corner = nullptr;
};

TEST(CanvasPlacement, EveryChangeItDependsOnPlacesItOnTheSameFrame) {
  struct Case {
    const char* what;
    std::function<void(PlacedCanvas&)> change;
  } cases[] = {
      {"camera moved",
       [](PlacedCanvas& p) {
         p.s.camera->Node().SetPosition({2, -1, -8});
       }},
      {"camera turned",
       [](PlacedCanvas& p) {
         p.s.camera->Node().SetRotation(SceneNode::EulerToQuat({10, 25, 5}));
       }},
      {"camera's rig moved",
       [](PlacedCanvas& p) {
         p.rig->SetPosition({0, 3, 0});
       }},
      {"camera zoomed", [](PlacedCanvas& p) { p.s.camera->orthographicSize = 7.5f; }},
      {"screen resized",
       [](PlacedCanvas& p) {
         p.s.render->GetScreen().SetSize({2160, 1620});
       }},
      {"reference changed",
       [](PlacedCanvas& p) {
         p.canvas->referenceResolution = {720, 1280};
       }},
      {"match changed",
       [](PlacedCanvas& p) {
         // On a 1080 x 2340 screen both ratios to the reference are 1 and the match would change
         // nothing. At 1600 wide they differ, about 1.48 against 1, and the frame in between
         // settles the resize so that only the match is left to react to.
         p.s.render->GetScreen().SetSize({1600, 2340});
         p.s.Frame();
         p.canvas->matchWidthOrHeight = 1.0f;
       }},
      {"fit inside set",
       [](PlacedCanvas& p) {
         p.s.render->GetScreen().SetSize({1600, 2340});
         p.s.Frame();
         p.canvas->fitInside = true;
       }},
      {"plane moved", [](PlacedCanvas& p) { p.canvas->planeDistance = 4.0f; }},
      {"canvas pushed",
       [](PlacedCanvas& p) {
         p.canvas->Node().SetPosition({30, 0, 0});
       }},
      {"canvas given another camera",
       [](PlacedCanvas& p) {
         SceneNode* other = p.s.scene.CreateNode("Other Camera");
         other->SetPosition({-5, 4, -20});
         p.canvas->camera = other->AddComponent<Camera>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene for each case keeps one change from adding to the next.
    PlacedCanvas p;
    c.change(p);
    p.s.Frame();
    p.ExpectPlaced();
  }
}

TEST(CanvasPlacement, AnUnchangedCanvasIsNotRewritten) {
  PlacedCanvas p;
  // The stamp is taken once the canvas is settled, so an equal stamp three frames later means its
  // transform was not written again, even with the same values.
  const uint64_t stamp = p.canvas->Node().TransformStamp();
  for (int i = 0; i < 3; ++i) p.s.Frame();
  EXPECT_EQ(p.canvas->Node().TransformStamp(), stamp);
  p.ExpectPlaced();
}

}  // namespace
}  // namespace plk
