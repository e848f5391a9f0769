#include "game/course/WallSpawner.h"

#include <cassert>

namespace plk {

void WallSpawner::ResetAllWalls() {
  for (const Handle<Wall>& wall : wallPool)
    if (Wall* w = wall.Get()) w->ResetWall();
}

void WallSpawner::Sorted() {
  // The named walls read indices 3 and 4: the scene provides at least five walls.
  assert(wallPool.size() >= 5);
  frontWall = wallPool[0];
  nextToFront = wallPool[3];
  secondLastVisibleWall = wallPool[4];
}

}  // namespace plk
