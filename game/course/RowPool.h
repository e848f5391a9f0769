#pragma once
#include <utility>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// The steps the three row pools (boxes, spikes, trampolines) share with the wall pool: rows kept in
// order of world x along the course, the rearmost recycled one spacing beyond the foremost.
namespace RowPool {

// Every active row of type Row in the scene, in the engine's order.
template <class Row>
void Collect(const Scene& scene, std::vector<Handle<Row>>& pool) {
  std::vector<Row*> found;
  scene.FindObjectsOfType<Row>(found);
  pool.assign(found.begin(), found.end());
}

// Exchange sort on world x; rows with equal x keep their order.
template <class Row>
void SortByX(std::vector<Handle<Row>>& pool) {
  const size_t n = pool.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j + i + 1 < n; ++j)
      if (pool[j]->Node().Position().x > pool[j + 1]->Node().Position().x)
        std::swap(pool[j], pool[j + 1]);
}

// Puts `row` at `spacing` beyond `foremost` along x, keeping its own y and z.
inline void PlaceBeyond(SceneNode& row, const SceneNode& foremost, float spacing) {
  glm::vec3 p = row.Position();
  p.x = foremost.Position().x + spacing;
  row.SetPosition(p);
}

}  // namespace RowPool
}  // namespace plk
