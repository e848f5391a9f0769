#include "game/course/Spike.h"

#include "game/course/SpikeSpawner.h"

namespace plk {

// Spikes go one unit before the rear marker reaches their far edge.
Spike::Spike()
    : Row({.recycleMargin = -1.0f,
           .sendBack = &HandTo<SpikeSpawner, Spike, &SpikeSpawner::SendSpikeBack>}) {}

}  // namespace plk
