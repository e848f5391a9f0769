#include "app/DecimalText.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plk {

#if defined(__cpp_lib_to_chars)

char* DecimalText::Write(char* first, double value) {
  assert(std::isfinite(value));
  return std::to_chars(first, first + kMaxLength, value).ptr;
}

bool DecimalText::Read(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

#else

namespace {
// Enough significant digits for every double to read back exactly.
constexpr int kRoundTripDigits = 17;
}  // namespace

char* DecimalText::Write(char* first, double value) {
  assert(std::isfinite(value));
  int length = 0;
  for (int digits = 1; digits <= kRoundTripDigits; ++digits) {
    length = std::snprintf(first, kMaxLength, "%.*g", digits, value);
    if (std::strtod(first, nullptr) == value) break;
  }
  return first + length;
}

bool DecimalText::Read(std::string_view text, double& out) {
  if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\r\f\vxX") != text.npos)
    return false;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  out = value;
  return true;
}

#endif

}  // namespace plk
