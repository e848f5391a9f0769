#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/course/TrampolineSquash.h"
#include "game/run/PieceTag.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/GameSceneFixture.h"

namespace plk::test {
namespace {

// A block tagged as the piece, dropped on a trampoline of the real course once a run is under way:
// the mat as drawn flattens and spreads at the strike, swings back over its rest shape, and is at
// rest again once settled.
TEST(TrampolineSquash, AStruckMatSquashesAndSpringsBack) {
  GameSceneFixture g;
  g.store->SetInt("Level", 8);
  ASSERT_TRUE(g.StartAndLand());
  std::vector<TrampolineSquash*> mats;
  g.scene.FindObjectsOfType(mats);
  ASSERT_FALSE(mats.empty());
  const SceneNode& mat = mats.front()->Node();
  const MeshRenderer& look = *mat.GetComponent<MeshRenderer>();

  SceneNode* block = g.scene.CreateNode("Block");
  block->SetTag(kPieceTag);
  block->SetPosition(mat.Position() + glm::vec3(0.0f, 1.0f, 0.0f));
  block->AddComponent<BoxCollider>(glm::vec3(0.6f, 0.6f, 0.35f));
  block->AddComponent<Body>(1.7f);

  float flattest = 1.0f, tallest = 1.0f, widest = 1.0f;
  bool struck = false;
  for (int frame = 0; frame < 60 && !(struck && look.drawScale == glm::vec3(1.0f)); ++frame) {
    g.Frames(1);
    struck = struck || look.drawScale != glm::vec3(1.0f);
    flattest = std::min(flattest, look.drawScale.y);
    tallest = std::max(tallest, look.drawScale.y);
    widest = std::max(widest, look.drawScale.x);
    EXPECT_EQ(look.drawScale.z, 1.0f);
  }
  ASSERT_TRUE(struck);
  EXPECT_EQ(look.drawScale, glm::vec3(1.0f)) << "at rest once settled";
  EXPECT_LT(flattest, 0.8f) << "flattened at the strike";
  EXPECT_GT(widest, 1.05f) << "spread as it flattens";
  EXPECT_GT(tallest, 1.0f) << "swung over its rest shape";
}

}  // namespace
}  // namespace plk::test
