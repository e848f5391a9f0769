/*
 * Checks how a pool of walls keeps itself ordered by x and reuses the rearmost wall as the new
 * foremost one. The WallPool tests call the pool's sort and send-back directly, then compare x
 * positions and wall identities. The WallRecycling tests instead move the rear marker or let the
 * course scroll, and run frames so that the recycling happens by itself. That path needs a started
 * run as well as a marker far enough along.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/camera/CameraStart.h"
#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"
#include "platform/store/PrefsStore.h"
#include "tests/game/player/PlayScene.h"

namespace plk::test {
namespace {

// Bare walls (a root with two children) at the given x, a pool with spacing 2 and, for the
// recycling tests, a rear marker and a started run.
struct PoolScene {
  Scene scene;
  std::vector<Wall*> walls;
  WallSpawner* pool = nullptr;
  SceneNode* rear = nullptr;
  GameManager* gm = nullptr;

  // The pool orders walls by x, while `walls` keeps the order of `xs`: with {4, 0, 8, 2, 6} the
  // rearmost wall is walls[1].
  explicit PoolScene(std::initializer_list<float> xs) {
    scene.AddSystem(std::make_unique<PrefsStore>());
    int i = 0;
    for (float x : xs) {
      SceneNode* root = scene.CreateNode("Wall " + std::to_string(i++));
      root->SetPosition({x, 0.0f, 0.0f});
      scene.CreateNode("Block", root);
      scene.CreateNode("Spike", root);
      Wall* wall = root->AddComponent<Wall>();
      // The half width of 0.5 enters the recycling threshold: a wall at x = 0 goes once the marker
      // is beyond 0 + 0.5 + 1 = 1.5.
      wall->wallHalfSize = {0.5f, 4.0f};
      walls.push_back(wall);
    }
    pool = scene.CreateNode("Wall Spawner")->AddComponent<WallSpawner>();
    rear = scene.CreateNode("Camera Start");
    // Far behind every wall, so none is due until a test moves the marker.
    rear->SetPosition({-100.0f, 0.0f, 0.0f});
    rear->AddComponent<CameraStart>();
    gm = scene.CreateNode("Game Manager")->AddComponent<GameManager>();
    // Tests read the sorted pool right after construction, so this frame must come after all the
    // nodes exist.
    scene.RunFrame(1.0f / 60.0f);
  }
  // Read in pool order, so one comparison checks both the positions and the sorting.
  std::vector<float> Xs() const {
    std::vector<float> xs;
    for (const Handle<Wall>& w : pool->wallPool) xs.push_back(w->Node().Position().x);
    return xs;
  }
  float X(const Handle<Wall>& w) const { return w->Node().Position().x; }
};

TEST(WallPool, SendingTheRearmostWallBackPlacesItOneSpacingBeyondTheForemost) {
  PoolScene s({4.0f, 0.0f, 8.0f, 2.0f, 6.0f});
  EXPECT_EQ(s.Xs(), (std::vector<float>{0, 2, 4, 6, 8}));
  EXPECT_EQ(WallSpawner::Instance(s.scene), s.pool);
  Wall* rearmost = s.walls[1];
  EXPECT_EQ(s.pool->frontWall.Get(), rearmost);

  // The foremost wall stands at 8, so this one lands at 8 + 2 = 10.
  s.pool->SendWallBack(rearmost);
  EXPECT_EQ(s.Xs(), (std::vector<float>{2, 4, 6, 8, 10}));
  EXPECT_EQ(s.X(s.pool->frontWall), 2.0f);
  // Despite the names, `nextToFront` is the last wall but one and `secondLastVisibleWall` the very
  // last.
  EXPECT_EQ(s.X(s.pool->nextToFront), 8.0f);
  EXPECT_EQ(s.X(s.pool->secondLastVisibleWall), 10.0f);
  EXPECT_EQ(s.pool->wallPool.back().Get(), rearmost);
}

TEST(WallPool, WallsAtTheSameXKeepTheirOrder) {
  PoolScene s({3.0f, 3.0f, 1.0f, 3.0f, 5.0f});
  // Found in creation order, stably sorted: the three at x = 3 stay 0, 1, 3.
  const std::vector<Wall*> expected{s.walls[2], s.walls[0], s.walls[1], s.walls[3], s.walls[4]};
  // Sorting again must not shuffle equal walls, so the same order is expected after each round.
  for (int round = 0; round < 4; ++round) {
    s.pool->SortWallPool();
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(s.pool->wallPool[i].Get(), expected[i]);
  }
}

TEST(WallPool, TwoWallsSentBackInOneFrameEndOneSpacingApartWithTheirChildrenActive) {
  PoolScene s({0.0f, 2.0f, 4.0f, 6.0f, 8.0f});
  Wall* a = s.walls[0];
  Wall* b = s.walls[1];
  for (SceneNode* child : a->Node().Children()) child->SetActive(false);
  b->Node().Child(1)->SetActive(false);

  s.pool->SendWallBack(a);
  // The second call must already count the first wall's new place: 8 + 2 = 10, then 10 + 2 = 12.
  // With a stale foremost wall both would land on 10.
  s.pool->SendWallBack(b);
  EXPECT_EQ(s.X(a), 10.0f);
  EXPECT_EQ(s.X(b), 12.0f);
  EXPECT_EQ(s.Xs(), (std::vector<float>{4, 6, 8, 10, 12}));
  for (Wall* w : {a, b})
    for (SceneNode* child : w->Node().Children()) EXPECT_TRUE(child->ActiveSelf());
}

TEST(WallRecycling, AWallIsRecycledOnlyOnceTheRearMarkerIsStrictlyBeyondIt) {
  PoolScene s({0.0f, 2.0f, 4.0f, 6.0f, 8.0f});
  s.gm->gameState = GameManager::GameState::Started;
  Wall* first = s.walls[0];
  // Serves as a trace of the reset: still true while the wall is left alone, false once it is
  // recycled.
  first->playerCollided = true;
  // A narrow range of its own shows that recycling leaves `timeToMoveWall` within this wall's
  // limits.
  first->minTime = 1.25f;
  first->maxTime = 1.75f;

  // x + half width + 1 = 1.5: a marker exactly there leaves the wall alone.
  s.rear->SetPosition({1.5f, 0.0f, 0.0f});
  s.scene.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(s.X(s.pool->frontWall), 0.0f);
  EXPECT_TRUE(first->playerCollided);

  s.rear->SetPosition({1.5001f, 0.0f, 0.0f});
  s.scene.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(s.X(s.pool->wallPool.back()), 10.0f);
  EXPECT_EQ(s.pool->wallPool.back().Get(), first);
  EXPECT_FALSE(first->playerCollided);
  EXPECT_GE(first->timeToMoveWall, 1.25f);
  EXPECT_LE(first->timeToMoveWall, 1.75f);
}

TEST(WallRecycling, NothingIsRecycledBeforeTheRunStarts) {
  PoolScene s({0.0f, 2.0f, 4.0f, 6.0f, 8.0f});
  // Beyond even the last wall's threshold of 8 + 1.5 = 9.5, so only the game state holds recycling
  // back.
  s.rear->SetPosition({50.0f, 0.0f, 0.0f});
  for (int i = 0; i < 10; ++i) s.scene.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(s.Xs(), (std::vector<float>{0, 2, 4, 6, 8}));
}

TEST(WallRecycling, TheScrollingCourseRecyclesWallsInOrderAtTheSpacing) {
  PlayScene s;
  s.Load();
  s.StartRun();
  std::vector<Wall*> order;
  for (const Handle<Wall>& w : s.course.walls) order.push_back(w.Get());
  size_t recycled = 0;
  float lastX = s.course.walls.back()->Node().Position().x;
  // The piece is left alone; once it is gone the run is over and the course keeps scrolling.
  for (int frame = 0; frame < 90 * 60; ++frame) {
    s.Frames(1);
    const auto& pool = WallSpawner::Instance(s.scene)->wallPool;
    for (size_t i = 1; i < pool.size(); ++i)
      ASSERT_FLOAT_EQ(pool[i]->Node().Position().x - pool[i - 1]->Node().Position().x, 2.0f);
    const float foremost = pool.back()->Node().Position().x;
    // The last x changes only when a wall is recycled. Two recycled in one frame would move it by
    // 4 and fail the check below.
    if (foremost != lastX) {
      // The wall recycled is the next in the cycle, placed one spacing beyond the last.
      ASSERT_EQ(pool.back().Get(), order[recycled % order.size()]);
      ASSERT_FLOAT_EQ(foremost, lastX + 2.0f);
      lastX = foremost;
      ++recycled;
    }
  }
  EXPECT_EQ(s.gm->gameState, GameManager::GameState::Over);
  EXPECT_GE(recycled, 9u);  // past a whole turn of the eight walls
}

}  // namespace
}  // namespace plk::test
