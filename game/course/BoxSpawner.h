#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class Box;

// The box-row pool: every box row of the scene, ordered by x along the course. A row the view has
// left behind is moved one spacing beyond the foremost row.
class BoxSpawner final : public Component {
 public:
  // The live pool, set once it is built with at least one row; absent after a reload.
  static inline Handle<BoxSpawner> Instance;

  float offsetBetweenSuccessiveBoxs = 2.0f;  // x spacing of a recycled row beyond the foremost
  std::vector<Handle<Box>> boxPool;          // every active row at Started, by world x ascending
  Handle<Box> frontBox;                      // the rearmost row
  Handle<Box> lastBox;                       // the foremost row

  // Once, when first active: builds the pool, then claims Instance when it holds a row.
  void Started() override;

  // Fills the pool with every active box row of the scene and sorts it.
  void InitBoxPool();
  // Stable exchange sort by world x; refreshes frontBox and lastBox.
  void SortBoxPool();
  // Moves `_box` one spacing beyond the foremost row, reactivates its boxes and re-sorts.
  void SendBoxBack(Box* _box);
};

}  // namespace plk
