#pragma once
#include <cstdint>

namespace plk::bench {

// Heap allocations made by this process so far (operator new is replaced in AllocCounter.cpp),
// Bullet's own included when the benchmarks run through RunCountingBullet.
uint64_t AllocCount();
// A benchmark program's main: routes Bullet's allocator through the counter before any Bullet
// object exists, then runs the benchmarks named on the command line.
int RunCountingBullet(int argc, char** argv);

}  // namespace plk::bench
