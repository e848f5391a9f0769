#pragma once

namespace plk {

class Wall;

// What the piece announces to the folders above it (scene events, raised at once).

// The piece struck a wall for the first time in the wall's current pass.
struct WallStruck {
  const Wall* wall = nullptr;
};

// A shape was equipped (stored under "Equip"); `skin` is its value.
struct SkinEquipped {
  int skin = 0;
};

}  // namespace plk
