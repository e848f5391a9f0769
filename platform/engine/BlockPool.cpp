#include "platform/engine/BlockPool.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace plk {
namespace {

// A block is a header, then what was asked for; the header keeps the 16-byte alignment.
constexpr size_t kHeader = BlockPool::kAlignment;
constexpr size_t kStep = 16;

struct Header {
  uint32_t sizeClass;  // kLarge: straight from the heap, straight back
  uint32_t pad;
  size_t bytes;  // what the block holds
};
static_assert(sizeof(Header) <= kHeader);

// The classes: every 16 bytes up to 256, then four to each doubling up to the largest. Bullet's
// and the scene's objects come in many sizes between powers of two, and a class a quarter of a
// doubling wide wastes at most a fifth of a block above 256 bytes, where a doubling wasted up to
// half of it.
constexpr size_t kFineUpTo = 256;
constexpr uint32_t kFineClasses = kFineUpTo / kStep;
constexpr int kFineLog = 8;  // log2(kFineUpTo)
constexpr uint32_t kStepsPerDoubling = 4;

constexpr uint32_t kLarge = 48;  // no class: the heap's

constexpr uint32_t ClassOf(size_t size) {
  if (size <= kFineUpTo) return size == 0 ? 0 : static_cast<uint32_t>((size - 1) / kStep);
  const int log = std::bit_width(size - 1) - 1;  // 2^log < size <= 2^(log + 1)
  const size_t step = size_t{1} << (log - 2);
  const size_t steps = (size - (size_t{1} << log) + step - 1) / step;  // 1 to 4
  return kFineClasses + static_cast<uint32_t>(log - kFineLog) * kStepsPerDoubling +
         static_cast<uint32_t>(steps) - 1;
}

constexpr size_t ClassBytes(uint32_t c) {
  if (c < kFineClasses) return kStep * (c + 1);
  const uint32_t coarse = c - kFineClasses;
  const int log = kFineLog + static_cast<int>(coarse / kStepsPerDoubling);
  return (size_t{1} << log) + (coarse % kStepsPerDoubling + 1) * (size_t{1} << (log - 2));
}

static_assert(ClassOf(BlockPool::kLargestClass) == kLarge - 1 &&
              ClassBytes(kLarge - 1) == BlockPool::kLargestClass);

Header& HeaderOf(const void* p) {
  return *reinterpret_cast<Header*>(static_cast<std::byte*>(const_cast<void*>(p)) - kHeader);
}

}  // namespace

size_t BlockPool::Rounded(size_t size) {
  return size > kLargestClass ? size : ClassBytes(ClassOf(size));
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
    block = Cut(kHeader + ClassBytes(c));
    if (!block) return nullptr;
  }
  auto* header = reinterpret_cast<Header*>(block);
  header->sizeClass = c;
  header->bytes = c == kLarge ? size : ClassBytes(c);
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
