#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/Camera.h"
#include "tests/game/GameSceneFixture.h"

namespace plk::test {
namespace {

// The whole game on a tall and on a wide screen: after a hit the pop-up rises until the camera,
// which looks down on the course, sees it at nine tenths of the screen's height; then it is
// hidden.
class HitPopUp : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(HitPopUp, RisesToNineTenthsOfTheScreenAsTheCameraSeesIt) {
  const glm::ivec2 screen = GetParam();
  GameSceneFixture g;
  g.systems.render->GetScreen().SetSize(screen);
  ASSERT_TRUE(g.StartAndLand());
  TextLabel& popUp = *g.Gm().hitsText;
  const Camera& cam = *Camera::Main(g.scene);

  g.Gm().IncreaseHits();
  float highest = 0.0f;
  for (int f = 0; f < 30 && popUp.Node().ActiveSelf(); ++f) {
    highest = std::max(highest, cam.WorldToScreen(popUp.Node().Position()).y);
    g.Frames(1);
  }
  const float height = static_cast<float>(screen.y);
  // The last frame of the ease-out is within half a percent of the end.
  EXPECT_NEAR(highest / height, 1.0f / 1.1f, 0.005f);
  EXPECT_FALSE(popUp.Node().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Screens, HitPopUp,
                         ::testing::Values(glm::ivec2(1080, 2340), glm::ivec2(1920, 1080)));

}  // namespace
}  // namespace plk::test
