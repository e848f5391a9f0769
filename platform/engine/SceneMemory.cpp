#include "platform/engine/SceneMemory.h"

#include <new>

#include "platform/engine/BlockPool.h"

namespace plk::scene_memory {
namespace {
// No reservation: the pool grows to the largest scene built so far and keeps it.
constinit BlockPool gPool{0};
}  // namespace

void* Allocate(size_t size) {
  void* p = gPool.Allocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void Free(void* p) { gPool.Free(p); }

uint64_t HeapBlocks() { return gPool.HeapBlocks(); }

}  // namespace plk::scene_memory
