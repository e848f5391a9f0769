#pragma once
#include <cstdint>

namespace plk {

// Numbers meshes and textures so a back end's GPU cache can never mistake a new resource for a
// freed one that lived at the same address. Main thread only.
inline uint64_t NextResourceSerial() {
  static uint64_t next = 0;
  return ++next;
}

}  // namespace plk
