#pragma once
#include <climits>
#include <cstdint>

namespace plk {

// Arithmetic on stored counters: a balance or a hit total pinned at the int range instead of
// wrapping round to a negative number that would read as lost progress.

constexpr int ClampToInt(int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

constexpr int SaturatingAdd(int a, int b) {
  return ClampToInt(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

constexpr int SaturatingSub(int a, int b) {
  return ClampToInt(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}

}  // namespace plk
