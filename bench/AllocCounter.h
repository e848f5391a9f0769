#pragma once
#include <cstdint>

namespace plk::bench {

// Heap allocations made by this process so far (operator new is replaced in AllocCounter.cpp),
// Bullet's own included once CountBulletAllocations has run.
uint64_t AllocCount();
// Routes Bullet's allocator through the counter; call it before any Bullet object exists.
void CountBulletAllocations();

}  // namespace plk::bench
