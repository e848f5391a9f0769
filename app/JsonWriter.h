#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plk {

// Writes indented JSON into a string: objects one member a line, `"key": value`. The calls must
// form a well-nested document (asserted); strings are escaped, and bytes that are not UTF-8 are
// written as U+FFFD so the output always parses.
class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The next member's name; only inside an object, before each value.
  void Key(std::string_view name);

  void Int(int64_t value);
  void Uint(uint64_t value);
  // Shortest text that reads back as the same double; NaN and infinities as null.
  void Number(double value);
  void String(std::string_view value);
  void Bool(bool value);
  void Null();

  const std::string& Text() const { return out_; }

 private:
  struct Level {
    bool object;
    size_t count;
  };
  void BeforeValue();
  void Indent(size_t depth);
  void Open(char bracket, bool object);
  void Close(char bracket, bool object);
  void WriteString(std::string_view s);

  std::string out_;
  std::vector<Level> stack_;
  bool afterKey_ = false;
};

}  // namespace plk
