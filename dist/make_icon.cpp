#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "dist/AppIcon.h"

// make_icon SIZE FILE: the desktop icon at SIZE pixels, as PNG (the build makes the hicolor set).
int main(int argc, char** argv) {
  int size = 0;
  const std::string_view text = argc == 3 ? argv[1] : "";
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (argc != 3 || ec != std::errc() || end != text.data() + text.size() || size < 1 ||
      size > 4096) {
    std::fprintf(stderr, "usage: make_icon SIZE FILE (SIZE from 1 to 4096 pixels)\n");
    return 2;
  }
  std::string error;
  if (!plk::AppIcon::Save(size, argv[2], error)) {
    std::fprintf(stderr, "make_icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
