/*
 * Hands out blocks with a header in front that records class and capacity, so Free, SizeOf and
 * Resize need only the pointer. Allocate tries the class's free list first; then Cut takes from
 * the reservation or, when the rest of it is too small, from the heap. Freed class blocks stay
 * with the pool.
 */
#include "platform/engine/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plk {
namespace {

// A block is a header, then what was asked for; the header keeps the 16-byte alignment.
constexpr size_t kHeader = 16;
constexpr size_t kSmallestClass = 16;

struct Header {
  uint32_t sizeClass;  // kLarge: straight from the heap, straight back
  uint32_t pad;
  size_t bytes;  // what the block holds
};
static_assert(sizeof(Header) <= kHeader);

constexpr uint32_t kLarge = 13;  // no class: the heap's

uint32_t ClassOf(size_t size) {
  uint32_t c = 0;
  // For 100 bytes s runs 16, 32, 64, 128, so c is 3 and the block holds 16 << 3 = 128. Size 0 gets
  // class 0.
  for (size_t s = kSmallestClass; s < size; s *= 2) ++c;
  return c;
}

Header& HeaderOf(const void* p) {
  return *reinterpret_cast<Header*>(static_cast<std::byte*>(const_cast<void*>(p)) - kHeader);
}

}  // namespace

size_t BlockPool::Rounded(size_t size) {
  return size > kLargestClass ? size : kSmallestClass << ClassOf(size);
}

size_t BlockPool::SizeOf(const void* p) { return HeaderOf(p).bytes; }

std::byte* BlockPool::Cut(size_t bytes) {
  if (!reservation_ && reserve_ > 0) {
    reservation_ = static_cast<std::byte*>(std::malloc(reserve_));
    // Zero stops later calls from trying the reservation again; they go to the heap.
    if (!reservation_) reserve_ = 0;
  }
  if (reservation_ && reserve_ - cut_ >= bytes) {
    std::byte* block = reservation_ + cut_;
    cut_ += bytes;
    return block;
  }
  ++fromHeap_;
  return static_cast<std::byte*>(std::malloc(bytes));
}

void* BlockPool::Allocate(size_t size) {
  static_assert(kLarge == kClasses);
  const uint32_t c = size > kLargestClass ? kLarge : ClassOf(size);
  std::byte* block = nullptr;
  if (c == kLarge) {
    block = static_cast<std::byte*>(std::malloc(kHeader + size));
    if (!block) return nullptr;
    ++fromHeap_;
  } else if (free_[c]) {
    block = reinterpret_cast<std::byte*>(free_[c]) - kHeader;
    free_[c] = free_[c]->next;
  } else {
    block = Cut(kHeader + (kSmallestClass << c));
    if (!block) return nullptr;
  }
  auto* header = reinterpret_cast<Header*>(block);
  header->sizeClass = c;
  header->bytes = c == kLarge ? size : kSmallestClass << c;
  if (c != kLarge) ++inUse_;
  return block + kHeader;
}

void BlockPool::Free(void* p) {
  if (!p) return;
  const uint32_t c = HeaderOf(p).sizeClass;
  if (c == kLarge) {
    std::free(static_cast<std::byte*>(p) - kHeader);
    return;
  }
  --inUse_;
  // The link overwrites the caller's first bytes, while the header in front is untouched.
  auto* f = static_cast<FreeBlock*>(p);
  f->next = free_[c];
  free_[c] = f;
}

void* BlockPool::Resize(void* p, size_t size) {
  if (!p) return Allocate(size);
  const size_t held = SizeOf(p);
  // A 128-byte block stays put for 65 to 128 bytes; at 64 the contents move to a smaller one. A
  // large block stays only for its exact size.
  if (size <= held && Rounded(size) == held) return p;
  void* moved = Allocate(size);
  if (!moved) return nullptr;
  std::memcpy(moved, p, std::min(held, size));
  Free(p);
  return moved;
}

}  // namespace plk
