#pragma once
#include <cstddef>
#include <cstdint>

namespace plk {

// Bullet's memory, kept for reuse. A collider enabled again, a contact pair found again or a
// broadphase node moved in its tree would each take a block from the heap and give it back;
// here a freed block waits on a free list of its size class for the next one of that size, so
// play in steady state never reaches the system allocator. Blocks above the largest class go
// straight to it. Main thread only, as Bullet is.
class BulletPool {
 public:
  static constexpr size_t kLargestClass = 4096;

  // Routes Bullet's allocations through the pool. It must run before the program's first Bullet
  // allocation, or Bullet would hand it blocks it never gave out: PhysicsWorld.cpp calls it
  // from its static initialisation, before main. Later calls do nothing.
  static bool Install();
  // Blocks of the pool's size classes that Bullet holds now.
  static size_t BlocksInUse();
  // Blocks the pool has taken from the heap so far, large ones included.
  static uint64_t HeapBlocks();
};

}  // namespace plk
