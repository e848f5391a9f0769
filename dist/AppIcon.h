#pragma once
#include <string>

namespace plk {

class Texture;

// The program's icon for the desktop, painted by the same painter as the game's own icons: a
// piece hopping from one pale wall to the next against the sky, in a rounded square.
class AppIcon {
 public:
  // Paints the whole of `target`, which is square.
  static void Paint(Texture& target);
  // Paints one at `size` pixels and saves it as PNG with its transparency; false with `error`.
  static bool Save(int size, const std::string& path, std::string& error);
};

}  // namespace plk
