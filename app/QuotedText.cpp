/*
 * Makes arbitrary input printable for one-line messages: Shown cuts and escapes it, and Quoted
 * wraps that result in single quotes.
 */
#include "app/QuotedText.h"

namespace plk {

std::string Shown(std::string_view text, size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  const bool cut = text.size() > limit;
  if (cut) text = text.substr(0, limit);
  std::string out;
  out.reserve(text.size() + 3);
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass as control bytes;
    // unsigned, UTF-8 text goes through unchanged, while 0x1b becomes \x1b.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += ch;
    }
  }
  if (cut) out += "...";
  return out;
}

// Appended piece by piece: GCC 12 takes `"'" + std::string&&` for an overlapping copy
// (-Wrestrict) in optimised builds.
std::string Quoted(std::string_view text, size_t limit) {
  std::string quoted = "'";
  quoted += Shown(text, limit);
  quoted += '\'';
  return quoted;
}

}  // namespace plk
