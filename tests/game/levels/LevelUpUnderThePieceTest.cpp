#include <gtest/gtest.h>

#include "game/course/Wall.h"
#include "game/course/WallSpike.h"
#include "game/levels/LevelManager.h"
#include "tests/game/GameSceneFixture.h"

namespace plk::test {
namespace {

// The whole game at level 12 with the piece clinging to a wall that may carry a spike: the hit
// that completes the level raises it to 13, where such walls get their spikes, yet the piece's
// own wall gets none and the piece rides on. It must hold whichever of the walls and the level
// manager updates first in the frame: as the scene is built the walls come first; a level
// manager made ahead of the scene comes before them.
class LevelUpUnderThePiece : public ::testing::TestWithParam<bool> {};

TEST_P(LevelUpUnderThePiece, PutsNoSpikeUnderTheClingingPiece) {
  const bool levelManagerFirst = GetParam();
  GameSceneFixture g;
  if (levelManagerFirst)
    g.scene.RegisterScene(0, [&g](Scene& s) {
      LevelManager* first = s.CreateNode("Level Manager First")->AddComponent<LevelManager>();
      g.refs = BuildGameScene(s, g.systems.audio->Sounds());
      g.refs.run.levelManager->SetEnabled(false);
      g.refs.run.levelManager = first;
    });
  g.store->SetInt("Level", 12);
  ASSERT_TRUE(g.StartAndLand());
  Wall& wall = *g.Piece()->currentWall;
  wall.wallSpikeAllowed = true;
  g.Frames(1);
  ASSERT_FALSE(wall._wS);

  while (g.Gm().Hits() < 12) g.Gm().IncreaseHits();
  g.Seconds(1.0f);
  EXPECT_EQ(g.store->GetInt("Level"), 13);
  ASSERT_NE(g.Piece(), nullptr);
  EXPECT_FALSE(g.Piece()->killed);
  EXPECT_EQ(g.State(), GameManager::GameState::Started);
  EXPECT_TRUE(g.Clinging());
  EXPECT_FALSE(wall.wallSpikeAllowed);
  EXPECT_FALSE(wall._wS);
}

INSTANTIATE_TEST_SUITE_P(UpdateOrders, LevelUpUnderThePiece, ::testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "LevelManagerFirst" : "WallsFirst";
                         });

}  // namespace
}  // namespace plk::test
