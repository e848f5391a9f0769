#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plk {

// Memory of the scene's objects and of their own lists (a BlockPool without a reservation): a
// freed block waits on its size class's free list for the next request of that size, so a scene
// load that builds what the load before it destroyed takes nothing from the heap. Main thread
// only, like the rest of the engine.
namespace scene_memory {
void* Allocate(size_t size);
void Free(void* p);
// Blocks taken from the heap so far (tests add them to their heap counts).
uint64_t HeapBlocks();
// Blocks handed out so far, reused ones included (a test sees whether something took one).
uint64_t Allocations();
}  // namespace scene_memory

// An allocator for lists that scene objects own (a node's children and components, say).
template <class T>
struct SceneAllocator {
  using value_type = T;
  SceneAllocator() = default;
  template <class U>
  SceneAllocator(const SceneAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(scene_memory::Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t) { scene_memory::Free(p); }
  template <class U>
  bool operator==(const SceneAllocator<U>&) const {
    return true;
  }
};

template <class T>
using SceneVector = std::vector<T, SceneAllocator<T>>;
using SceneString = std::basic_string<char, std::char_traits<char>, SceneAllocator<char>>;

}  // namespace plk
