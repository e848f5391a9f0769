#pragma once
#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace plk {

// A node name put together on the stack from parts ("LeaderboardRow", 3, "Rank"), for builders
// that number or suffix their nodes: a std::string takes the heap past fifteen characters and a
// load builds hundreds of names. Names longer than its room are a builder's mistake.
class NodeName {
 public:
  explicit NodeName(std::string_view first) { Add(first); }

  NodeName& Add(std::string_view part) {
    assert(size_ + part.size() <= text_.size() && "a node name too long");
    for (char c : part)
      if (size_ < text_.size()) text_[size_++] = c;
    return *this;
  }
  NodeName& Add(size_t number) {
    const auto [end, ec] = std::to_chars(text_.data() + size_, text_.data() + text_.size(), number);
    assert(ec == std::errc() && "a node name too long");
    if (ec == std::errc()) size_ = static_cast<size_t>(end - text_.data());
    return *this;
  }

  operator std::string_view() const { return {text_.data(), size_}; }

 private:
  std::array<char, 64> text_{};
  size_t size_ = 0;
};

}  // namespace plk
