#include "platform/physics/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdlib>

namespace plk {
namespace {

// A block is a header, then what Bullet asked for. The header keeps malloc's alignment, which
// Bullet's aligned layer on top of us relies on.
constexpr size_t kHeader = 16;
constexpr size_t kSmallestClass = 16;
constexpr int kClasses = 9;  // 16, 32, ... 4096 bytes
constexpr uint32_t kLarge = kClasses;

struct Header {
  uint32_t sizeClass;  // kLarge: straight from the heap, straight back
};

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClasses> gFree{};
size_t gInUse = 0;
uint64_t gFromHeap = 0;
bool gInstalled = false;

uint32_t ClassOf(size_t size) {
  uint32_t c = 0;
  for (size_t s = kSmallestClass; s < size; s *= 2) ++c;
  return c;
}

void* Allocate(size_t size) {
  const uint32_t c = size > BulletPool::kLargestClass ? kLarge : ClassOf(size);
  if (c != kLarge) ++gInUse;
  std::byte* block = nullptr;
  if (c != kLarge && gFree[c]) {
    block = reinterpret_cast<std::byte*>(gFree[c]) - kHeader;
    gFree[c] = gFree[c]->next;
  } else {
    const size_t bytes = c == kLarge ? size : kSmallestClass << c;
    block = static_cast<std::byte*>(std::malloc(kHeader + bytes));
    if (!block) return nullptr;
    ++gFromHeap;
    reinterpret_cast<Header*>(block)->sizeClass = c;
  }
  return block + kHeader;
}

void Free(void* p) {
  if (!p) return;
  std::byte* block = static_cast<std::byte*>(p) - kHeader;
  const uint32_t c = reinterpret_cast<Header*>(block)->sizeClass;
  if (c == kLarge) {
    std::free(block);
    return;
  }
  --gInUse;
  auto* f = static_cast<FreeBlock*>(p);
  f->next = gFree[c];
  gFree[c] = f;
}

}  // namespace

bool BulletPool::Install() {
  if (!gInstalled) btAlignedAllocSetCustom(Allocate, Free);
  gInstalled = true;
  return true;
}

size_t BulletPool::BlocksInUse() { return gInUse; }

uint64_t BulletPool::HeapBlocks() { return gFromHeap; }

}  // namespace plk
