#include "app/DecimalText.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The shortest text of `format` (with a precision) that reads back as `value`, or 0 when none fits.
int Shortest(char* out, const char* format, int from, double value) {
  for (int precision = from; precision <= kRoundTripDigits; ++precision) {
    const int length = std::snprintf(out, DecimalText::kMaxLength, format, precision, value);
    if (length > 0 && length < DecimalText::kMaxLength && std::strtod(out, nullptr) == value)
      return length;
  }
  return 0;
}

}  // namespace

// As charconv does: the shorter of the plain and the exponent form, the plain one on a tie.
char* DecimalText::Write(char* first, double value) {
  assert(std::isfinite(value));
  char general[kMaxLength];
  const int generalLength = Shortest(general, "%.*g", 1, value);
  const int plainLength = Shortest(first, "%.*f", 0, value);
  if (plainLength > 0 && plainLength <= generalLength) return first + plainLength;
  std::memcpy(first, general, static_cast<size_t>(generalLength));
  return first + generalLength;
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
