/*
 * Gathers the scene's box rows into a pool sorted by x and recycles them. Each recycle places a
 * row beyond lastBox, then sorts again so that lastBox names the new foremost row.
 */
#include "game/course/BoxSpawner.h"

#include "game/course/Box.h"
#include "game/course/RowPool.h"

namespace plk {

void BoxSpawner::Started() {
  InitBoxPool();
  if (!boxPool.empty()) Instance = this;
}

void BoxSpawner::InitBoxPool() {
  RowPool::Collect(GetScene(), boxPool);
  SortBoxPool();
}

void BoxSpawner::SortBoxPool() {
  RowPool::SortByX(boxPool);
  if (boxPool.empty()) return;
  frontBox = boxPool.front();
  lastBox = boxPool.back();
}

void BoxSpawner::SendBoxBack(Box* _box) {
  SceneNode& row = _box->Node();
  RowPool::PlaceBeyond(row, lastBox->Node(), offsetBetweenSuccessiveBoxs);
  for (SceneNode* part : row.Children()) part->SetActive(true);
  SortBoxPool();
}

}  // namespace plk
