#include "game/course/SpikeSpawner.h"

#include "game/course/RowPool.h"
#include "game/course/Spike.h"

namespace plk {

void SpikeSpawner::Started() {
  InitSpikePool();
  if (!spikePool.empty()) Instance = this;
}

void SpikeSpawner::InitSpikePool() {
  RowPool::Collect(GetScene(), spikePool);
  SortSpikePool();
}

void SpikeSpawner::SortSpikePool() {
  RowPool::SortByX(spikePool);
  if (spikePool.empty()) return;
  frontSpike = spikePool.front();
  lastSpike = spikePool.back();
}

void SpikeSpawner::SendSpikeBack(Spike* _spike) {
  SceneNode& row = _spike->Node();
  RowPool::PlaceBeyond(row, lastSpike->Node(), offsetBetweenSuccessiveSpikes);
  // A spike broken in burst mode may have lost sub-parts too: bring the whole spike back.
  for (SceneNode* spike : row.Children()) {
    spike->SetActive(true);
    for (SceneNode* part : spike->Children()) part->SetActive(true);
  }
  SortSpikePool();
}

}  // namespace plk
