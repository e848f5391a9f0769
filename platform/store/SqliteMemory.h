#pragma once
#include <cstddef>
#include <cstdint>

namespace plk {

// SQLite's memory, kept for reuse (a BlockPool behind a lock, SQLite being used from more than
// one thread): a score written at game over takes its pages and statement memory from blocks
// freed by earlier writes or cut from a reservation, not from the system allocator. Past the
// reservation it falls back to the heap.
class SqliteMemory {
 public:
  // Hands SQLite its allocator. It must run before SQLite's first use (SQLite refuses it after):
  // PrefsStore.cpp calls it from its static initialisation, before main. False when SQLite
  // refused; later calls answer as the first did.
  static bool Install();
  // Blocks taken from the heap so far, past the reservation or too large for it.
  static uint64_t HeapBlocks();
  // Bytes of the reservation cut into blocks so far: SQLite's high-water mark.
  static size_t ReservedUsed();
};

}  // namespace plk
