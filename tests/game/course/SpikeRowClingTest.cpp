#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/course/Spike.h"
#include "game/course/Wall.h"
#include "platform/physics/Body.h"
#include "tests/game/GameSceneFixture.h"

namespace plk::test {
namespace {

// The whole game at level 10, where spike rows stand in the gaps. A piece clinging at either end
// of a wall's top, hanging over the gap with a spike row in it, rides the wall down to the bottom
// of its travel and up again, and lives.
class SpikeRowCling : public ::testing::TestWithParam<float> {};

TEST_P(SpikeRowCling, APieceAtAnEndOfAWallTopRidesTheWallDownPastTheRowAndLives) {
  const float across = GetParam();
  GameSceneFixture g;
  g.store->SetInt("Level", 10);
  ASSERT_TRUE(g.StartAndLand());
  ASSERT_TRUE(g.refs.rows.Of("SpikesParent").parent->ActiveInScene());
  Wall& wall = *g.Piece()->currentWall;

  // Lift the piece and let it come down at the end of the top, only its inner side over the top.
  Player& piece = *g.Piece();
  piece.Node().Parent()->SetParent(nullptr, true);
  const glm::vec3 top = wall.perfectionTester->Position();
  piece.Node().SetPosition({top.x + across, top.y + 0.4f, 0.0f});
  Body& body = *piece.Node().GetComponent<Body>();
  body.WakeUp();
  body.SetVelocity({0.0f, -2.0f, 0.0f});
  ASSERT_TRUE(g.RunUntil([&] { return g.Clinging(); }, 1.0f));

  // The spike row in the gap on that side, within reach of the piece's far side.
  const float side = across > 0.0f ? 1.0f : -1.0f;
  const float gapX = wall.Node().Position().x + side * 1.0f;
  std::vector<Spike*> rows;
  g.scene.FindObjectsOfType(rows);
  bool rowInGap = false;
  for (const Spike* row : rows)
    rowInGap |= std::abs(row->Node().Child(0)->Position().x - gapX) < 0.05f;
  ASSERT_TRUE(rowInGap);

  auto alive = [&] { return g.Piece() != nullptr && g.Clinging(); };
  ASSERT_TRUE(g.RunUntil(
      [&] { return !alive() || wall.Node().Position().y < wall.wallMinHeight + 0.01f; }, 8.0f));
  ASSERT_TRUE(alive()) << "killed as the wall sank";
  ASSERT_TRUE(g.RunUntil(
      [&] { return !alive() || wall.Node().Position().y > wall.wallMinHeight + 1.0f; }, 4.0f));
  EXPECT_TRUE(alive()) << "killed as the wall rose";
}

// The centre 0.75 from the top's middle, over the gap beyond the top's end: the outer landing ray
// still finds the top (a piece coming down farther out strikes the corner and is pushed off), and
// the piece's far side hangs 0.45 over the gap.
INSTANTIATE_TEST_SUITE_P(EitherEnd, SpikeRowCling, ::testing::Values(-0.75f, 0.75f));

}  // namespace
}  // namespace plk::test
