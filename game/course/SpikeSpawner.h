#pragma once
#include "game/course/RowPool.h"
#include "game/course/Spike.h"

namespace plk {

// The spike-row pool: every spike row of the scene, ordered by x along the course.
class SpikeSpawner final : public RowPool<SpikeSpawner, Spike> {
 public:
  // A spike broken in burst mode may have lost sub-parts too: a recycled row brings back every
  // spike and every part of a spike.
  SpikeSpawner() : RowPool(2) {}

  SceneVector<Handle<Spike>>& spikePool = rows;  // the pool by its own name, for the colour themes

  void InitSpikePool() { InitPool(); }
  void SortSpikePool() { SortPool(); }
  void SendSpikeBack(Spike* _spike) { SendBack(*_spike); }
};

}  // namespace plk
