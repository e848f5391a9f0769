/*
 * Checks that numbers written as decimal text are short and read back to an equal value, and that
 * reading refuses text with anything besides the number.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/DecimalText.h"

namespace plk {
namespace {

std::string Written(double value) {
  char buf[DecimalText::kMaxLength];
  // What Write returns bounds the string, so the buffer needs no terminator.
  return std::string(buf, DecimalText::Write(buf, value));
}

TEST(DecimalText, WritesTheShortestTextThatReadsBackExactly) {
  EXPECT_EQ(Written(0.5), "0.5");
  EXPECT_EQ(Written(0.1), "0.1");
  EXPECT_EQ(Written(-2.25), "-2.25");
  EXPECT_EQ(Written(60.0), "60");
  for (const double value : {1.0 / 3.0, 1.0 / 60.0, 2.0 / 3.0 * 1e-7, 1234567.891, -0.0}) {
    // Starts at a value not in the list, so a Read that left it untouched would fail the
    // comparison.
    double back = 1.0;
    ASSERT_TRUE(DecimalText::Read(Written(value), back)) << Written(value);
    EXPECT_EQ(back, value) << Written(value);
  }
}

TEST(DecimalText, ReadsOnlyAWholeDecimalNumber) {
  struct Case {
    std::string_view text;
    bool ok;
    double value;
  };
  for (const Case& c : {Case{"1.5", true, 1.5}, Case{"-3600", true, -3600.0}, Case{"0", true, 0.0},
                        Case{"2e3", true, 2000.0}, Case{"", false, 0.0}, Case{"+1", false, 0.0},
                        Case{" 1", false, 0.0}, Case{"1 ", false, 0.0}, Case{"0x10", false, 0.0},
                        Case{"1.5s", false, 0.0}, Case{"abc", false, 0.0}}) {
    double out = -1.0;
    EXPECT_EQ(DecimalText::Read(c.text, out), c.ok) << '"' << c.text << '"';
    // For refused text only the return value is checked, not what is left in out.
    if (c.ok) {
      EXPECT_EQ(out, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace plk
