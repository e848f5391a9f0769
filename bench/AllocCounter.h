#pragma once
#include <cstdint>

namespace plk::bench {

// Heap allocations made by this process so far (operator new is replaced in AllocCounter.cpp).
uint64_t AllocCount();

}  // namespace plk::bench
