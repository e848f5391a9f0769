#pragma once
#include <cstdint>

namespace plk {

// The game's one seeded random source (xoshiro128**: small, fast and the same on every platform,
// unlike the standard distributions).
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  // Uniform float in [a, b], both ends included.
  float Range(float a, float b);
  // Uniform integer in [a, b); returns a when the range is empty.
  int Range(int a, int b);
  uint32_t NextU32();

 private:
  uint32_t s_[4];
};

}  // namespace plk
