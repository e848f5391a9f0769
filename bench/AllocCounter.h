#pragma once
#include <cstdint>

namespace plk::bench {

// Heap allocations made by this process so far, by anyone (the C allocator is wrapped in
// AllocCounter.cpp).
uint64_t AllocCount();

}  // namespace plk::bench
