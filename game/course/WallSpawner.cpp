#include "game/course/WallSpawner.h"

#include <cassert>
#include <utility>

#include "game/course/Wall.h"
#include "platform/engine/Scene.h"

namespace plk {

void WallSpawner::Started() {
  InitWallPool();
  Instance = this;
}

void WallSpawner::InitWallPool() {
  std::vector<Wall*> found;
  GetScene().FindObjectsOfType<Wall>(found);
  wallPool.assign(found.begin(), found.end());
  SortWallPool();
}

void WallSpawner::SortWallPool() {
  // The named walls read indices 3 and 4: the scene provides at least five walls.
  assert(wallPool.size() >= 5);
  const size_t n = wallPool.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j + i + 1 < n; ++j) {
      if (wallPool[j]->Node().Position().x > wallPool[j + 1]->Node().Position().x)
        std::swap(wallPool[j], wallPool[j + 1]);
    }
  }
  frontWall = wallPool[0];
  nextToFront = wallPool[3];
  secondLastVisibleWall = wallPool[4];
  lastWall = wallPool[n - 1];
}

void WallSpawner::SendWallBack(Wall* _wall) {
  SceneNode& node = _wall->Node();
  glm::vec3 p = node.Position();
  p.x = lastWall->Node().Position().x + offsetBetweenSuccessiveWalls;
  node.SetPosition(p);
  for (SceneNode* child : node.Children()) child->SetActive(true);
  SortWallPool();
}

void WallSpawner::ResetAllWalls() {
  for (const Handle<Wall>& wall : wallPool)
    if (Wall* w = wall.Get()) w->ResetWall();
}

}  // namespace plk
