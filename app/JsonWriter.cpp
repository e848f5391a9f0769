/*
 * Builds JSON text by appending to one string, while a stack of open objects and arrays tracks
 * where the next piece goes. Every value passes through BeforeValue, which writes the comma, line
 * break and indent an array element needs, or nothing when Key has just written them for a member.
 * Closing the outermost bracket ends the text with a newline, and calls out of order trip asserts.
 */
#include "app/JsonWriter.h"

#include <cassert>
#include <charconv>
#include <cmath>

#include "app/DecimalText.h"

namespace plk {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
size_t Utf8Length(std::string_view s) {
  // The caller passes a non-empty view, since byte(0) is read without a size test; cont tests the
  // size itself, so a sequence cut off at the end gives 0.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto cont = [&](size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
    return i < s.size() && byte(i) >= lo && byte(i) <= hi;
  };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return cont(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
    const unsigned hi = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    return cont(1, lo, hi) && cont(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
  }
  return 0;
}

}  // namespace

void JsonWriter::Indent(size_t depth) {
  out_ += '\n';
  out_.append(depth * 2, ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  assert((stack_.empty() ? out_.empty() : !stack_.back().object) && "a member needs a Key first");
  if (stack_.empty()) return;
  // The count goes up after the test, so the first element gets no comma and the second, finding
  // 1, does.
  if (stack_.back().count++ > 0) out_ += ',';
  Indent(stack_.size());
}

void JsonWriter::Key(std::string_view name) {
  assert(!stack_.empty() && stack_.back().object && !afterKey_);
  if (stack_.back().count++ > 0) out_ += ',';
  Indent(stack_.size());
  WriteString(name);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::Open(char bracket, bool object) {
  BeforeValue();
  out_ += bracket;
  stack_.push_back({object, 0});
}

void JsonWriter::Close(char bracket, [[maybe_unused]] bool object) {
  assert(!stack_.empty() && stack_.back().object == object && !afterKey_);
  const bool hadMembers = stack_.back().count > 0;
  // Popped first, so the bracket lines up with the line that opened it; an empty container skips
  // the line break and stays {} or [].
  stack_.pop_back();
  if (hadMembers) Indent(stack_.size());
  out_ += bracket;
  if (stack_.empty()) out_ += '\n';
}

void JsonWriter::BeginObject() { Open('{', true); }
void JsonWriter::EndObject() { Close('}', true); }
void JsonWriter::BeginArray() { Open('[', false); }
void JsonWriter::EndArray() { Close(']', false); }

void JsonWriter::Int(int64_t value) {
  BeforeValue();
  // The longest 64-bit value takes 20 characters, sign included, so to_chars cannot run out of
  // room.
  char buf[24];
  out_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void JsonWriter::Uint(uint64_t value) {
  BeforeValue();
  char buf[24];
  out_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void JsonWriter::Number(double value) {
  // Tested before BeforeValue, because Null calls it too and a second call would count the value
  // twice.
  if (!std::isfinite(value)) return Null();
  BeforeValue();
  char buf[DecimalText::kMaxLength];
  out_.append(buf, DecimalText::Write(buf, value));
}

void JsonWriter::String(std::string_view value) {
  BeforeValue();
  WriteString(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonWriter::WriteString(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s[0]);
    size_t used = 1;
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\f':
        out_ += "\\f";
        break;
      default:
        if (c < 0x20) {
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 15];
        } else if (const size_t n = Utf8Length(s)) {
          out_.append(s.data(), n);
          used = n;
        } else {
          // Only one byte is consumed per replacement, so scanning resumes at the next one: E2 82
          // at the end of the text gives two.
          out_ += "\\ufffd";
        }
    }
    s.remove_prefix(used);
  }
  out_ += '"';
}

}  // namespace plk
