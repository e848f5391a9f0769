#pragma once
#include <string_view>

namespace plk {

// Doubles as decimal text, the way <charconv> does it: the shortest text that reads back to the
// same double, and a whole text read as one number (no spaces, no '+', no hex). Where the
// standard library has no floating-point charconv (the browser toolchain's libc++), the C
// library's conversions stand in, with the same results for the numbers the game writes.
class DecimalText {
 public:
  // Room for any double.
  static constexpr int kMaxLength = 32;

  // Writes finite `value` at `first` (kMaxLength chars of room); returns the end of the text.
  static char* Write(char* first, double value);
  // True when the whole of `text` is one decimal number, then held in `out`.
  static bool Read(std::string_view text, double& out);
};

}  // namespace plk
