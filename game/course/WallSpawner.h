#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class Wall;

// The wall pool: every wall of the scene, ordered by x along the course. A wall the view has left
// behind is moved one spacing beyond the foremost one, so a fixed set of walls makes an endless
// course.
class WallSpawner final : public Component {
 public:
  // The live pool, set once it is built; absent after a reload destroyed it.
  static inline Handle<WallSpawner> Instance;

  float offsetBetweenSuccessiveWalls = 2.0f;  // x spacing of a recycled wall beyond the foremost
  std::vector<Handle<Wall>> wallPool;         // every wall, by world x ascending
  Handle<Wall> frontWall;                     // wallPool[0]: the rearmost, next to be recycled
  Handle<Wall> lastWall;                      // the foremost wall
  Handle<Wall> nextToFront;                   // wallPool[3]
  Handle<Wall> secondLastVisibleWall;         // wallPool[4]

  // Once: builds the pool, then claims Instance.
  void Started() override;

  // Fills the pool with every active wall of the scene and sorts it. Needs at least five walls.
  void InitWallPool();
  // Stable exchange sort by world x; refreshes the named walls.
  void SortWallPool();
  // Moves `_wall` one spacing beyond the foremost wall, reactivates its children and re-sorts.
  void SendWallBack(Wall* _wall);
  // ResetWall on every wall, in pool order.
  void ResetAllWalls();
};

}  // namespace plk
