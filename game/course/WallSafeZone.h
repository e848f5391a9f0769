#pragma once
#include "game/course/WallPart.h"

namespace plk {

// On a wall's coloured safe zone, the cap over the solid block.
class WallSafeZone final : public WallPart {};

}  // namespace plk
