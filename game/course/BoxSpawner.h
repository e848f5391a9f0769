#pragma once
#include "game/course/Box.h"
#include "game/course/RowPool.h"

namespace plk {

// The box-row pool: every box row of the scene, ordered by x along the course.
class BoxSpawner final : public RowPool<BoxSpawner, Box> {
 public:
  SceneVector<Handle<Box>>& boxPool = rows;  // the pool by its own name, for the colour themes

  void InitBoxPool() { InitPool(); }
  void SortBoxPool() { SortPool(); }
  // Moves `_box` one spacing beyond the foremost row, shows its boxes again and re-sorts.
  void SendBoxBack(Box* _box) { SendBack(*_box); }
};

}  // namespace plk
