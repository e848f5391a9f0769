#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "game/course/WallSpike.h"
#include "game/player/PerfectionTester.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/player/PlayScene.h"

namespace plk::test {
namespace {

// Seconds until the wall stands at `y`, or -1 when it does not within `limit`.
float SecondsUntilAt(PlayScene& s, const Wall& wall, float y, float limit) {
  const double start = s.scene.Clock().Time();
  const bool at = s.RunUntil([&] { return std::abs(wall.Node().Position().y - y) < 1e-4f; }, limit);
  return at ? static_cast<float>(s.scene.Clock().Time() - start) : -1.0f;
}

TEST(Wall, RisesAndSinksBetweenItsHeightsAndSinksAtOnceWhenAskedFromOutside) {
  PlayScene s;
  s.Load();
  Wall* wall = s.course.walls[1].Get();
  wall->minTime = 1.0f;
  wall->maxTime = 1.0f;
  s.Frames(1);
  // 0.7 and 0.4 screen heights below the bottom edge of a 10-unit view centred on y = 0, that is
  // 12 and 9 units below the centre along the camera's up axis, taken 7.4 units in front of a
  // camera pitched down 7 degrees and raised 10 tan 7 degrees.
  const float pitch = glm::radians(7.0f);
  const float lift = 10.0f * std::tan(pitch) - 7.4f * std::sin(pitch);
  const float low = lift - 12.0f * std::cos(pitch);
  const float high = lift - 9.0f * std::cos(pitch);
  EXPECT_NEAR(wall->wallMinHeight, low, 1e-4f);
  EXPECT_NEAR(wall->wallMaxHeight, high, 1e-4f);

  // Before the run too: legs of the full second each way, whatever the distance.
  EXPECT_NEAR(SecondsUntilAt(s, *wall, high, 1.5f), 1.0f, 0.04f);
  EXPECT_NEAR(SecondsUntilAt(s, *wall, low, 1.5f), 1.0f, 0.04f);

  // Part-way up, a sink from outside starts at once and takes the full leg; then it rises.
  s.Seconds(0.4f);
  const float partWay = wall->Node().Position().y;
  ASSERT_GT(partWay, low + 1.0f);
  wall->MinimizeY(true);
  s.Frames(2);
  EXPECT_LT(wall->Node().Position().y, partWay);
  EXPECT_NEAR(SecondsUntilAt(s, *wall, low, 1.5f), 1.0f - 2.0f / 60.0f, 0.04f);
  s.Seconds(0.2f);
  EXPECT_GT(wall->Node().Position().y, low);
}

TEST(WallSpikes, AnAllowedWallGetsItsSpikeFromLevelThirteen) {
  PlayScene s;
  s.store->SetInt("Level", 12);
  s.Load();
  Wall* allowed = s.course.walls[3].Get();
  Wall* plain = s.course.walls[2].Get();
  ASSERT_TRUE(allowed->wallSpikeAllowed);
  ASSERT_FALSE(plain->wallSpikeAllowed);
  s.StartRun();
  s.Frames(2);
  EXPECT_FALSE(allowed->spikeInstance);

  s.store->SetInt("Level", 13);
  s.Frames(1);
  ASSERT_TRUE(allowed->spikeInstance);
  ASSERT_TRUE(allowed->_wS);
  EXPECT_FALSE(plain->spikeInstance);
  SceneNode* spike = allowed->spikeInstance.Get();
  EXPECT_EQ(spike->Parent(), &allowed->Node());
  EXPECT_NEAR(glm::distance(spike->Position(),
                            allowed->Node().Position() + allowed->wallSpikeInstantiateOffset),
              0.0f, 1e-4f);
  allowed->InstantiateWallSpike();
  EXPECT_EQ(allowed->spikeInstance.Get(), spike);

  // Hidden and faded (collider off), it comes back with the wall when it is recycled.
  allowed->_wS->DisableWallSpike();
  EXPECT_FALSE(spike->GetComponent<MeshCollider>()->IsEnabled());
  allowed->DisableWallSpike();
  EXPECT_FALSE(spike->ActiveSelf());
  EXPECT_FALSE(allowed->_wS);
  WallSpawner::Instance(s.scene)->SendWallBack(allowed);
  EXPECT_TRUE(spike->ActiveSelf());

  // No longer allowed: destroyed at once, and never made again by the level rule.
  allowed->wallSpikeAllowed = false;
  s.Frames(1);
  EXPECT_FALSE(allowed->spikeInstance);
  allowed->DestroyWallSpike();
  allowed->wallSpikeAllowed = true;
  s.Frames(2);
  EXPECT_FALSE(allowed->spikeInstance);
}

TEST(WallSpikes, TheSpikeMadeAtLoadIsArmedTakenAwayAndArmedAgainWhole) {
  PlayScene s;
  s.store->SetInt("Level", 12);
  s.Load();
  Wall* allowed = s.course.walls[3].Get();
  s.StartRun();
  s.Frames(2);
  SceneNode* made = allowed->spikeCopy.Get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Parent(), &allowed->Node());
  EXPECT_FALSE(made->ActiveSelf());
  // Recycled before its level, the wall shows its parts but not the spike.
  WallSpawner::Instance(s.scene)->SendWallBack(allowed);
  s.Frames(1);
  EXPECT_FALSE(made->ActiveSelf());

  s.store->SetInt("Level", 13);
  s.Frames(1);
  ASSERT_EQ(allowed->spikeInstance.Get(), made);
  EXPECT_TRUE(made->ActiveSelf());
  const glm::vec4 normal = allowed->_wS->initColor;

  // Taken away part-way through its fade, it comes back at its normal colour with its trigger on,
  // on top of the wall wherever the wall has gone.
  allowed->_wS->DisableWallSpike();
  s.Frames(3);
  allowed->DestroyWallSpike();
  EXPECT_FALSE(made->ActiveSelf());
  WallSpawner::Instance(s.scene)->SendWallBack(allowed);
  EXPECT_FALSE(made->ActiveSelf());
  allowed->InstantiateWallSpike();
  s.Seconds(0.3f);
  ASSERT_EQ(allowed->spikeInstance.Get(), made);
  EXPECT_TRUE(made->ActiveSelf());
  EXPECT_EQ(made->GetComponent<MeshRenderer>()->GetColor(), normal);
  EXPECT_TRUE(made->GetComponent<MeshCollider>()->IsEnabled());
  EXPECT_NEAR(glm::distance(made->Position(),
                            allowed->Node().Position() + allowed->wallSpikeInstantiateOffset),
              0.0f, 1e-4f);
}

TEST(WallSpikes, APieceComingDownOnASpikedWallDies) {
  PlayScene s;
  s.store->SetInt("Level", 13);
  s.Load();
  ASSERT_TRUE(s.StartAndLand());
  ASSERT_EQ(s.ClungWall(), s.course.walls[2].Get());  // the start wall carries no spike
  Wall* spiked = s.course.walls[3].Get();
  ASSERT_TRUE(spiked->spikeInstance);
  const WallSpike* spike = spiked->_wS.Get();
  EXPECT_EQ(spike->initColor, spiked->spikeInstance->GetComponent<MeshRenderer>()->GetColor());
  s.Tap();
  ASSERT_TRUE(s.RunUntil([&] { return !Player::Instance(s.scene); }, 3.0f));
  EXPECT_EQ(s.gm->gameState, GameManager::GameState::Over);
  EXPECT_FALSE(spiked->playerCollided);  // it died on the spike, before touching the block
}

// The walls' perfect zones with their tester, as the perfect-hit feature sets them up.
void AddTesters(PlayScene& s) {
  for (const Handle<Wall>& w : s.course.walls)
    w->perfectionTester->AddComponent<PerfectionTester>();
}

float MarkerAlpha(const Wall& wall) {
  return wall.perfectionTester->GetComponent<MeshRenderer>()->GetColor().a;
}

TEST(WallPerfectZone, FadesWhenTheWallIsStruckAndComesBackWhenItIsRecycled) {
  PlayScene s;
  s.Load();
  AddTesters(s);
  ASSERT_TRUE(s.StartAndLand());
  Wall* struck = s.ClungWall();
  EXPECT_EQ(MarkerAlpha(*s.course.walls[5]), 1.0f);
  s.Seconds(0.25f);
  EXPECT_EQ(MarkerAlpha(*struck), 0.0f);
  EXPECT_EQ(MarkerAlpha(*s.course.walls[5]), 1.0f);

  WallSpawner::Instance(s.scene)->SendWallBack(struck);
  struck->ResetWall();
  EXPECT_EQ(MarkerAlpha(*struck), 1.0f);
  EXPECT_TRUE(struck->perfectionTester->GetComponent<BoxCollider>()->IsEnabled());
}

TEST(WallPerfectZone, IsSwitchedOffOnAWallThatCarriesASpike) {
  PlayScene s;
  s.store->SetInt("Level", 13);
  s.Load();
  AddTesters(s);
  s.Frames(1);
  const Wall* spiked = s.course.walls[3].Get();
  const Wall* plain = s.course.walls[2].Get();
  EXPECT_FALSE(spiked->perfectionTester->GetComponent<BoxCollider>()->IsEnabled());
  EXPECT_TRUE(plain->perfectionTester->GetComponent<BoxCollider>()->IsEnabled());
  s.Seconds(0.25f);
  EXPECT_EQ(MarkerAlpha(*spiked), 0.0f);
  EXPECT_EQ(MarkerAlpha(*plain), 1.0f);
}

}  // namespace
}  // namespace plk::test
