#pragma once
#include <cstdint>

namespace plk::test {

// Heap allocations made by this test program so far (operator new is replaced in HeapCounter.cpp).
uint64_t HeapAllocations();

}  // namespace plk::test
