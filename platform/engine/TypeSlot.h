#pragma once
#include <cstddef>

namespace plk {

// A small dense number per type, handed out on first use, so per-type tables (event channels,
// single instances) index a vector instead of searching one. Process-wide; main thread only.
class TypeSlot {
 public:
  template <class T>
  static size_t Of() {
    static const size_t slot = next_++;
    return slot;
  }

 private:
  static inline size_t next_ = 0;
};

}  // namespace plk
