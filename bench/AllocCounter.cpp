#include "AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

// Every heap allocation of the process, whoever makes it (our code, Bullet, SQLite, the C++
// library): the C allocator is wrapped, so operator new and Bullet's default allocator are counted
// on their way through it.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<uint64_t> gAllocs{0};
std::atomic<bool> gTrace{false};
// Set while a stack is written: the unwinder's own first allocation is not traced again.
thread_local bool tTracing = false;

void Trace() {
  tTracing = true;
  constexpr int kDepth = 24;
  void* frames[kDepth];
  const int depth = backtrace(frames, kDepth);
  backtrace_symbols_fd(frames, depth, STDERR_FILENO);
  constexpr char kEnd[] = "--\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kEnd, sizeof kEnd - 1);
  tTracing = false;
}

void Count() {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  if (gTrace.load(std::memory_order_relaxed) && !tTracing) Trace();
}
}  // namespace

namespace plk::bench {
uint64_t AllocCount() { return gAllocs.load(std::memory_order_relaxed); }
void TraceAllocations(bool on) {
  // The unwinder loads its library at its first use; that happens here, not inside a frame.
  if (on) {
    void* frame[1];
    backtrace(frame, 1);
  }
  gTrace.store(on, std::memory_order_relaxed);
}
}  // namespace plk::bench

extern "C" {
void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  Count();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
  void* p = memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}
