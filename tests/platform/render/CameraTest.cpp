/*
 * Checks how a camera maps between screen pixels and world points, which camera a scene treats as
 * main, and that a tween can drive the background colour. Each test builds its own presented
 * scene, changes the camera or screen, and compares results with values worked out by hand from
 * the orthographic size and the aspect ratio. Screen points count pixels from the bottom left,
 * with z as the distance in front of the camera.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/support/RenderTestSupport.h"

namespace plk {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Camera, ScreenAndWorldRoundTripForEveryScreenShapeAndPose) {
  const glm::ivec2 screens[] = {{1080, 2340}, {540, 1170}, {1920, 1080}, {800, 800}, {981, 2127}};
  struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    float size;
  } poses[] = {{{0, 0, -10}, {0, 0, 0}, 5.0f},
               {{3.5f, -2.0f, -10}, {0, 0, 0}, 7.0f},
               {{1.0f, 2.0f, -8.0f}, {12.0f, -20.0f, 5.0f}, 4.0f}};
  for (const glm::ivec2 screen : screens)
    for (const Pose& pose : poses) {
      SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " size " << pose.size);
      // A new scene for each pairing, so no pose or screen size carries over to the next.
      test::PresentedScene s(screen);
      s.camera->Node().SetPosition(pose.position);
      s.camera->Node().SetEulerAngles(pose.euler);
      s.camera->orthographicSize = pose.size;
      const Camera& cam = *s.camera;
      const glm::vec2 w(screen);
      // The orthographic size is half the view's height, so half the width is that times the
      // aspect: size 5 on 1920x1080 gives about 8.89.
      const float halfW = pose.size * w.x / w.y;

      for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(w, 10), glm::vec3(w * 0.5f, 3),
                                glm::vec3(w.x * 0.25f, w.y * 0.9f, 0)})
        ExpectNear(cam.WorldToScreen(cam.ScreenToWorld(p)), p, 1e-2f);

      // The centre, the right edge and the top edge land where the view's geometry says.
      const glm::vec3 pos = cam.Node().Position();
      ExpectNear(cam.ScreenToWorld({w * 0.5f, 4.0f}), pos + cam.Node().Forward() * 4.0f, 1e-4f);
      ExpectNear(cam.ScreenToWorld({w.x, w.y * 0.5f, 0}), pos + cam.Node().Right() * halfW, 1e-4f);
      ExpectNear(cam.ScreenToWorld({w.x * 0.5f, w.y, 0}), pos + cam.Node().Up() * pose.size, 1e-4f);
      ExpectNear(cam.ScreenToWorld({0, 0, 0}),
                 pos - cam.Node().Right() * halfW - cam.Node().Up() * pose.size, 1e-4f);

      // The matrices the GPU uses put a world point on the same pixel.
      const glm::vec3 world =
          pos + cam.Node().Forward() * 6.0f + cam.Node().Right() * 1.3f - cam.Node().Up() * 2.1f;
      const glm::vec4 clip = cam.ProjectionMatrix(screen) * cam.ViewMatrix() * glm::vec4(world, 1);
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      const glm::vec3 viaCpu = cam.WorldToScreen(world);
      // Clip space runs from -1 to 1, so 0 on a 1080-pixel width becomes pixel 540. Y is not
      // flipped, as both count upwards.
      EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * w.x, viaCpu.x, 1e-2f);
      EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * w.y, viaCpu.y, 1e-2f);
      // Right and up are perpendicular to forward, so only the 6 units along forward count as
      // depth.
      EXPECT_NEAR(viaCpu.z, 6.0f, 1e-4f);
    }
}

TEST(Camera, FollowsTheScreenSizeOfItsScene) {
  test::PresentedScene s({1080, 2340});
  // The game's pop-up height: the world y of (0, height / 1.1).
  EXPECT_NEAR(s.camera->ScreenToWorld({0.0f, 2340.0f / 1.1f, 0.0f}).y, 5.0f * (2.0f / 1.1f - 1.0f),
              1e-4f);
  EXPECT_NEAR(s.camera->ScreenToWorld({1080.0f, 0.0f, 0.0f}).x, 5.0f * 1080.0f / 2340.0f, 1e-4f);
  // No frame runs after the resize, so the camera must pick up the new size by the next call.
  // Aspect 2 at half height 5 puts the right edge at 10.
  s.render->GetScreen().SetSize({2000, 1000});
  EXPECT_NEAR(s.camera->ScreenToWorld({2000.0f, 0.0f, 0.0f}).x, 10.0f, 1e-4f);
  EXPECT_FLOAT_EQ(s.camera->Aspect(), 2.0f);
}

TEST(Camera, MainCameraPrefersTheTaggedActiveOne) {
  test::PresentedScene s;
  SceneNode* other = s.scene.CreateNode("Other");
  Camera* second = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(s.scene), s.camera);
  s.camera->Node().SetActive(false);
  // The second camera is given no tag here, yet it is chosen once the first one's node is
  // inactive.
  EXPECT_EQ(Camera::Main(s.scene), second);
  other->SetActive(false);
  EXPECT_EQ(Camera::Main(s.scene), nullptr);
  s.camera->Node().SetActive(true);
  EXPECT_EQ(Camera::Main(s.scene), s.camera);
}

TEST(Camera, BackgroundIsItsTweenableColour) {
  test::PresentedScene s;
  s.camera->backgroundColor = {0, 0, 0, 1};
  s.scene.Tweens().Color(*s.camera, {1, 0.5f, 0, 1}, {.duration = 0.5f, .ease = Ease::Linear});
  // Seven steps of 0.1 add up to 0.7, past the 0.5 duration, so the colour must have reached its
  // end value and stayed there.
  for (int i = 0; i < 7; ++i) s.Frame(0.1f);
  EXPECT_NEAR(s.camera->backgroundColor.r, 1.0f, 1e-4f);
  EXPECT_NEAR(s.camera->backgroundColor.g, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace plk
