#pragma once
#include <cstdint>

namespace plk::bench {

// Heap allocations made by this process so far, by anyone (the C allocator is wrapped in
// AllocCounter.cpp).
uint64_t AllocCount();

// While on, each allocation also writes its call stack to stderr as return addresses
// (`addr2line -f -C -e BINARY` names them): how a frame that allocates is traced to its cause.
void TraceAllocations(bool on);

}  // namespace plk::bench
