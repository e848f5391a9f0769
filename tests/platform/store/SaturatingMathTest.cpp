/*
 * Checks int addition and subtraction that stop at INT_MAX or INT_MIN instead of overflowing, and
 * a narrowing from 64 bits that pins at the same limits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/store/SaturatingMath.h"

namespace plk {
namespace {

TEST(SaturatingMath, AddAndSubtractPinAtTheIntRange) {
  // The last rows separate pinned from exact: 0 - INT_MIN is one more than INT_MAX and is pinned,
  // while -1 - INT_MIN is exactly INT_MAX.
  const struct {
    int a, b, sum, difference;
  } cases[] = {
      {2, 3, 5, -1},
      {-4, 9, 5, -13},
      {INT_MAX, 1, INT_MAX, INT_MAX - 1},
      {INT_MAX, INT_MAX, INT_MAX, 0},
      {INT_MIN, -1, INT_MIN, INT_MIN + 1},
      {INT_MIN, 1, INT_MIN + 1, INT_MIN},
      {0, INT_MIN, INT_MIN, INT_MAX},
      {-1, INT_MIN, INT_MIN, INT_MAX},
      {INT_MAX - 5, 3, INT_MAX - 2, INT_MAX - 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
}

TEST(SaturatingMath, ClampToIntKeepsInRangeValues) {
  EXPECT_EQ(ClampToInt(int64_t{INT_MAX} + 1), INT_MAX);
  EXPECT_EQ(ClampToInt(int64_t{INT_MIN} - 1), INT_MIN);
  EXPECT_EQ(ClampToInt(INT64_MAX), INT_MAX);
  EXPECT_EQ(ClampToInt(INT64_MIN), INT_MIN);
  EXPECT_EQ(ClampToInt(-17), -17);
  EXPECT_EQ(ClampToInt(INT_MAX), INT_MAX);
}

}  // namespace
}  // namespace plk
