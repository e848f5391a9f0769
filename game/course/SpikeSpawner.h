#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class Spike;

// The spike-row pool: every spike row of the scene, ordered by x along the course. A row the view
// has left behind is moved one spacing beyond the foremost row, every spike and sub-part shown.
class SpikeSpawner final : public Component {
 public:
  // The live pool, set once it is built with at least one row; absent after a reload.
  static inline Handle<SpikeSpawner> Instance;

  float offsetBetweenSuccessiveSpikes = 2.0f;  // x spacing of a recycled row beyond the foremost
  std::vector<Handle<Spike>> spikePool;        // every active row at Started, by world x ascending
  Handle<Spike> frontSpike;                    // the rearmost row
  Handle<Spike> lastSpike;                     // the foremost row

  // Once, when first active: builds the pool, then claims Instance when it holds a row.
  void Started() override;

  // Fills the pool with every active spike row of the scene and sorts it.
  void InitSpikePool();
  // Stable exchange sort by world x; refreshes frontSpike and lastSpike.
  void SortSpikePool();
  // Moves `_spike` one spacing beyond the foremost row, reactivates its spikes and their parts,
  // and re-sorts.
  void SendSpikeBack(Spike* _spike);
};

}  // namespace plk
