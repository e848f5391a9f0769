#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace plk {

// Memory for a library that allocates as it works (Bullet, SQLite), kept for reuse: a freed block
// waits on a free list of its size class (16 bytes to 64 KB: 16 bytes apart up to 256, then four
// to a doubling) for the next request of that size, and a new block is cut from a reservation made
// at the first request, so a peak met for the first time in play reaches the system allocator no
// more than one met again. Past the
// reservation, and above the largest class, blocks come from the heap and large ones go back to
// it. Blocks are 16-byte aligned. Not thread-safe: its owner serialises calls.
class BlockPool {
 public:
  static constexpr size_t kLargestClass = 64 * 1024;
  static constexpr size_t kAlignment = 16;

  // `reserve` bytes are set aside at the first request (0: every new block is the heap's).
  explicit constexpr BlockPool(size_t reserve) : reserve_(reserve) {}
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // Null when the heap refuses.
  void* Allocate(size_t size);
  void Free(void* p);
  // A block at least `size` bytes long with the contents of `p`; null (and `p` kept) when the
  // heap refuses.
  void* Resize(void* p, size_t size);
  // The bytes `p` can hold, at least what it was asked for.
  static size_t SizeOf(const void* p);
  // What a request of `size` bytes is given.
  static size_t Rounded(size_t size);

  // Blocks of the size classes held now.
  size_t BlocksInUse() const { return inUse_; }
  // Blocks taken from the heap so far, large ones included (the reservation not counted).
  uint64_t HeapBlocks() const { return fromHeap_; }
  // Bytes of the reservation cut into blocks so far.
  size_t ReservedUsed() const { return cut_; }

 private:
  static constexpr int kClasses = 48;  // 16, 32, ... 256, 320, 384, 448, 512, 640, ... 64 KB
  struct FreeBlock {
    FreeBlock* next;
  };

  std::byte* Cut(size_t bytes);

  size_t reserve_;                           // bytes to set aside at the first request
  std::byte* reservation_ = nullptr;         // the bytes set aside; null until the first request
  size_t cut_ = 0;                           // of them, cut into blocks so far
  std::array<FreeBlock*, kClasses> free_{};  // per size class, blocks waiting for reuse
  size_t inUse_ = 0;
  uint64_t fromHeap_ = 0;
};

}  // namespace plk
