#include "platform/engine/SceneMemory.h"

#include <new>

#include "platform/engine/BlockPool.h"

namespace plk::scene_memory {
namespace {
// No reservation: the pool grows to the largest scene built so far and keeps it.
constinit BlockPool gPool{0};
uint64_t gAllocations = 0;
}  // namespace

void* Allocate(size_t size) {
  void* p = gPool.Allocate(size);
  if (!p) throw std::bad_alloc();
  ++gAllocations;
  return p;
}

void Free(void* p) { gPool.Free(p); }

uint64_t HeapBlocks() { return gPool.HeapBlocks(); }

uint64_t Allocations() { return gAllocations; }

}  // namespace plk::scene_memory
