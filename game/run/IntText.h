#pragma once
#include <charconv>
#include <string_view>

namespace plk {

// An int's decimal text in a buffer of its own, so per-frame read-outs allocate nothing.
class IntText {
 public:
  explicit IntText(int value) {
    const auto result = std::to_chars(buffer_, buffer_ + sizeof buffer_, value);
    size_ = static_cast<size_t>(result.ptr - buffer_);
  }
  std::string_view View() const { return {buffer_, size_}; }

 private:
  char buffer_[12];  // "-2147483648" fits
  size_t size_ = 0;
};

}  // namespace plk
