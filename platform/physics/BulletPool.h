#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/engine/BlockPool.h"

namespace plk {

// Bullet's memory, kept for reuse (a BlockPool). A collider enabled again, a contact pair found
// again or a broadphase node moved in its tree would each take a block from the heap and give it
// back; here a freed block waits for the next one of its size, and a burst's first peak of pairs
// is cut from a reservation, so play never reaches the system allocator. Main thread only, as
// Bullet is.
class BulletPool {
 public:
  static constexpr size_t kLargestClass = BlockPool::kLargestClass;

  // Routes Bullet's allocations through the pool. It must run before the program's first Bullet
  // allocation, or Bullet would hand it blocks it never gave out: PhysicsWorld.cpp calls it
  // from its static initialisation, before main. Later calls do nothing.
  static bool Install();
  // Blocks of the pool's size classes that Bullet holds now.
  static size_t BlocksInUse();
  // Blocks the pool has taken from the heap so far, large ones included.
  static uint64_t HeapBlocks();
  // Bytes of the reservation cut into blocks so far: the high-water mark of Bullet's blocks.
  static size_t ReservedUsed();
};

}  // namespace plk
