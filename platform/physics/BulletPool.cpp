#include "platform/physics/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cassert>

#include "platform/engine/BlockPool.h"

namespace plk {
namespace {

// A course's world holds well under a megabyte of Bullet's blocks at a burst's peak (fragments,
// their pairs and manifolds); the rest of the reservation is address space the system never
// backs until it is cut.
constexpr size_t kReserve = 4u << 20;

constinit BlockPool gPool{kReserve};
bool gInstalled = false;

void* Allocate(size_t size) { return gPool.Allocate(size); }
void Free(void* p) { gPool.Free(p); }

// The pool's blocks are aligned as Bullet asks (16 bytes): taken straight, without the padding and
// the pointer Bullet's own aligning would add to every block (often a size class more).
void* AllocateAligned(size_t size, [[maybe_unused]] int alignment) {
  assert(static_cast<size_t>(alignment) <= BlockPool::kAlignment);
  return gPool.Allocate(size);
}

}  // namespace

bool BulletPool::Install() {
  if (!gInstalled) {
    btAlignedAllocSetCustom(Allocate, Free);
    btAlignedAllocSetCustomAligned(AllocateAligned, Free);
  }
  gInstalled = true;
  return true;
}

size_t BulletPool::BlocksInUse() { return gPool.BlocksInUse(); }

uint64_t BulletPool::HeapBlocks() { return gPool.HeapBlocks(); }

size_t BulletPool::ReservedUsed() { return gPool.ReservedUsed(); }

}  // namespace plk
