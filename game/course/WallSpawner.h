#pragma once
#include "game/course/RowPool.h"
#include "game/course/Wall.h"

namespace plk {

// The wall pool: every wall of the scene, ordered by x along the course, and the places in that
// order that the piece, the colour themes and the revive read.
class WallSpawner final : public RowPool<WallSpawner, Wall> {
 public:
  SceneVector<Handle<Wall>>& wallPool = rows;  // the pool by its own name
  Handle<Wall> frontWall;                      // wallPool[0]: the rearmost, next to be recycled
  Handle<Wall> nextToFront;                    // wallPool[3]
  Handle<Wall> secondLastVisibleWall;          // wallPool[4]

  // Needs at least five walls.
  void InitWallPool() { InitPool(); }
  void SortWallPool() { SortPool(); }
  // Moves `_wall` one spacing beyond the foremost wall, shows its children again (a spike only
  // when armed) and re-sorts.
  void SendWallBack(Wall* _wall) {
    SendBack(*_wall);
    _wall->HideSpikeUnlessArmed();
  }
  // ResetWall on every wall, in pool order.
  void ResetAllWalls();

 private:
  void Sorted() override;
};

}  // namespace plk
