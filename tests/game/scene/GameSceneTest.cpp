#include <gtest/gtest.h>

#include <set>

#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneMemory.h"
#include "platform/physics/BulletPool.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/HeapCounter.h"

namespace plk {
namespace {

using test::GameSceneFixture;
using Press = InputRouter::ControlPress;
using State = GameManager::GameState;

// The wall the piece clings to, or null.
const Wall* ClungWall(const GameSceneFixture& s) {
  return s.Clinging() ? s.Piece()->Node().Parent()->Parent()->Parent()->GetComponent<Wall>()
                      : nullptr;
}

// Waits until the wall the piece clings to rides high (a hop from there clears the rows between
// the walls), taps once and waits until the piece clings to another wall.
bool HopToTheNextWall(GameSceneFixture& s) {
  const Wall* from = ClungWall(s);
  if (!from ||
      !s.RunUntil([&] { return from->Node().Position().y > from->wallMaxHeight - 0.5f; }, 8.0f))
    return false;
  s.Tap();
  return s.RunUntil([&] { return !s.Piece() || (s.Clinging() && ClungWall(s) != from); }, 4.0f) &&
         s.Piece();
}

TEST(GameScene, AFreshInstallPlaysItsFirstRunThroughGameOverAndRestarts) {
  GameSceneFixture s;
  s.Load();
  s.Frames(1);
  EXPECT_EQ(s.store->GetInt("TotalTimesGamePlayed"), 1);
  EXPECT_EQ(s.store->GetInt("TargetResolutionWidth"), 981);
  EXPECT_EQ(s.store->GetInt("TargetResolutionHeight"), 2127);
  EXPECT_TRUE(s.store->AllEntries().contains("Equip"));
  EXPECT_EQ(s.store->GetInt("Equip"), 0);

  // The launch delay refuses play; once it is over play starts the run.
  EXPECT_EQ(s.Press("PlayButton"), Press::Pressed);
  EXPECT_EQ(s.State(), State::NotStarted);
  s.Seconds(2.1f);
  ASSERT_EQ(s.Press("PlayButton"), Press::Pressed);
  ASSERT_EQ(s.State(), State::Started);

  // The first run after installing opens paused under the how-to-play panel.
  s.Frames(2);
  ASSERT_NE(s.Piece(), nullptr) << "spawned on the run's first frame";
  // It hangs over the third wall from the rear, the start wall.
  const Wall* afterStart = WallSpawner::Instance(s.scene)->wallPool[3].Get();
  EXPECT_TRUE(s.refs.run.howToPlayPanel->ActiveInScene());
  EXPECT_EQ(s.scene.Clock().TimeScale(), 0.0f);
  const float spawnY = s.Piece()->Node().Position().y;
  s.Seconds(0.5f);
  EXPECT_EQ(s.Piece()->Node().Position().y, spawnY);
  EXPECT_EQ(s.Tap(), 1);  // the panel takes presses on its controls only; the course still hears
  ASSERT_EQ(s.Press("HowToPlayCloseButton"), Press::Pressed);

  // The tap the course heard under the panel throws the piece on once the panel closes: it lands
  // on the wall after the start wall; then each timed tap scores the next wall.
  ASSERT_TRUE(s.RunUntil([&] { return s.Clinging(); }, 3.0f));
  EXPECT_EQ(s.scene.Clock().TimeScale(), 1.0f);
  EXPECT_EQ(ClungWall(s), afterStart);
  const int landingHits = s.Gm().HitsIn1Run();
  for (int hop = 1; hop <= 3; ++hop) {
    ASSERT_TRUE(HopToTheNextWall(s)) << "hop " << hop;
    EXPECT_EQ(s.Gm().HitsIn1Run(), landingHits + hop);
  }
  s.Frames(1);
  const int hits = s.Gm().HitsIn1Run();
  EXPECT_EQ(s.store->GetInt("TotalHits"), hits);
  EXPECT_EQ(s.Label("HitsIn1RunText"), std::to_string(hits));
  EXPECT_EQ(s.systems.audio->PlayCount("hit"), hits);

  // Left standing, the piece is carried out of the view: game over, once.
  ASSERT_TRUE(s.RunUntil([&] { return !s.Piece(); }, 40.0f));
  s.Frames(1);
  EXPECT_EQ(s.State(), State::Over);
  EXPECT_TRUE(s.refs.run.gameOverPanel->ActiveInScene());
  EXPECT_EQ(s.systems.audio->PlayCount("death"), 1);
  EXPECT_EQ(s.Label("HitsIn1RunText"), std::to_string(hits)) << "the run's hits stay in view";

  // Restart: a new load at the menu, counted, and play is taken at once.
  ASSERT_EQ(s.Press("RestartButton"), Press::Pressed);
  s.Frames(1);
  EXPECT_EQ(s.State(), State::NotStarted);
  EXPECT_EQ(s.store->GetInt("TotalTimesGamePlayed"), 2);
  EXPECT_EQ(s.store->GetInt("TotalHits"), hits);
  EXPECT_EQ(s.Gm().HitsIn1Run(), 0);
  EXPECT_FALSE(s.refs.run.gameOverPanel->ActiveInScene());
  ASSERT_EQ(s.Press("PlayButton"), Press::Pressed);
  EXPECT_EQ(s.State(), State::Started);
  s.Frames(2);
  EXPECT_FALSE(s.refs.run.howToPlayPanel->ActiveInScene()) << "shown on the first load only";
  EXPECT_EQ(s.scene.Clock().TimeScale(), 1.0f);
}

TEST(GameScene, TheBackKeyQuitsFromTheMenuAndInARunAndReloadsAfterGameOver) {
  {
    GameSceneFixture s;
    s.MakeReturningPlayer();
    s.Load();
    s.Frames(1);
    s.systems.input->Back();
    s.Frames(1);
    EXPECT_TRUE(s.systems.input->QuitRequested()) << "in the menu";
  }
  GameSceneFixture s;
  ASSERT_TRUE(s.StartAndLand());
  s.systems.input->Back();
  s.Frames(1);
  EXPECT_TRUE(s.systems.input->QuitRequested()) << "during a run";

  GameSceneFixture over;
  ASSERT_TRUE(over.StartAndLand());
  ASSERT_TRUE(over.RunUntil([&] { return over.State() == State::Over; }, 40.0f));
  const uint64_t loads = over.scene.LoadCount();
  over.systems.input->Back();
  over.Frames(1);
  EXPECT_FALSE(over.systems.input->QuitRequested());
  EXPECT_EQ(over.scene.LoadCount(), loads + 1);
  EXPECT_EQ(over.State(), State::NotStarted);
}

// Every picture the scene's meshes, sprites, particles and images would draw with.
void CollectTextures(const SceneNode& node, std::set<const Texture*>& out) {
  auto add = [&out](const std::shared_ptr<const Sprite>& sprite) {
    if (sprite && sprite->texture) out.insert(sprite->texture.get());
  };
  for (const auto& c : node.Components()) {
    if (const auto* m = dynamic_cast<const MeshRenderer*>(c.get()); m && m->GetMaterial().texture)
      out.insert(m->GetMaterial().texture.get());
    if (const auto* r = dynamic_cast<const SpriteRenderer*>(c.get())) add(r->sprite);
    if (const auto* p = dynamic_cast<const ParticleSystem*>(c.get())) add(p->sprite);
    if (const auto* i = dynamic_cast<const Image*>(c.get())) add(i->sprite);
  }
  for (const SceneNode* child : node.Children()) CollectTextures(*child, out);
}

TEST(GameScene, HeadlessPlayPaintsNoPicture) {
  GameSceneFixture s;
  ASSERT_TRUE(s.StartAndLand());
  s.Tap();
  ASSERT_TRUE(s.RunUntil([&] { return s.State() == State::Over; }, 40.0f));
  std::set<const Texture*> textures;
  for (const SceneNode* root : s.scene.Roots()) CollectTextures(*root, textures);
  ASSERT_GE(textures.size(), 4u);  // the icons, the shop's shapes, the rows' faces
  for (const Texture* t : textures)
    EXPECT_FALSE(t->HoldsPixels()) << t->Width() << " x " << t->Height();
}

// Every block a load can take from the heap: the allocator's, the scene memory's and the physics
// pool's.
uint64_t HeapTaken() {
  return test::HeapAllocations() + scene_memory::HeapBlocks() + BulletPool::HeapBlocks();
}

// Also: a restart after the first builds its nodes, components, their lists and the physics
// objects in the scene memory the run before gave back, and takes nothing from the heap at all.
TEST(GameScene, EachRestartRebuildsTheSameSceneAndLeavesNothingBehind) {
  GameSceneFixture s;
  ASSERT_TRUE(s.StartAndLand());
  uint32_t objects = 0;
  size_t nodes = 0;
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(run);
    s.Tap();
    ASSERT_TRUE(s.RunUntil([&] { return s.State() == State::Over; }, 40.0f));
    // The game-over panel comes while the explosion still flies; restart takes both away.
    const uint64_t sceneBlocks = scene_memory::HeapBlocks();
    const uint64_t taken = HeapTaken();
    ASSERT_EQ(s.Press("RestartButton"), Press::Pressed);
    s.Frames(1);
    if (run > 0) {
      EXPECT_EQ(scene_memory::HeapBlocks(), sceneBlocks);
      EXPECT_EQ(HeapTaken(), taken);
    }
    ASSERT_EQ(s.State(), State::NotStarted);
    if (run == 0) {
      objects = Object::LiveCount();
      nodes = s.scene.NodeCount();
    }
    EXPECT_EQ(Object::LiveCount(), objects);
    EXPECT_EQ(s.scene.NodeCount(), nodes);
    ASSERT_EQ(s.Press("PlayButton"), Press::Pressed);
    ASSERT_TRUE(s.RunUntil([&] { return s.Clinging(); }, 3.0f));
  }
}

}  // namespace
}  // namespace plk
