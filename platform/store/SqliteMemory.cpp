#include "platform/store/SqliteMemory.h"

#include <sqlite3.h>

#include <mutex>

#include "platform/engine/BlockPool.h"

namespace plk {
namespace {

// The store's and the services' databases together hold a few hundred kilobytes at most: their
// page caches and a statement or two in flight. The reservation is backed only as it is cut.
constexpr size_t kReserve = 2u << 20;

constinit BlockPool gPool{kReserve};
std::mutex gLock;

void* Malloc(int size) {
  const std::lock_guard lock(gLock);
  return gPool.Allocate(static_cast<size_t>(size));
}
void Free(void* p) {
  const std::lock_guard lock(gLock);
  gPool.Free(p);
}
void* Realloc(void* p, int size) {
  const std::lock_guard lock(gLock);
  return gPool.Resize(p, static_cast<size_t>(size));
}
int Size(void* p) { return static_cast<int>(BlockPool::SizeOf(p)); }
int Roundup(int size) { return static_cast<int>(BlockPool::Rounded(static_cast<size_t>(size))); }
int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

bool InstallOnce() {
  static const sqlite3_mem_methods methods{Malloc,  Free, Realloc,  Size,
                                           Roundup, Init, Shutdown, nullptr};
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}

}  // namespace

bool SqliteMemory::Install() {
  static const bool installed = InstallOnce();
  return installed;
}

uint64_t SqliteMemory::HeapBlocks() {
  const std::lock_guard lock(gLock);
  return gPool.HeapBlocks();
}

size_t SqliteMemory::ReservedUsed() {
  const std::lock_guard lock(gLock);
  return gPool.ReservedUsed();
}

}  // namespace plk
