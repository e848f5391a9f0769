#pragma once
#include "game/course/WallPart.h"

namespace plk {

// On a wall's solid block, the part the piece strikes.
class WallChild final : public WallPart {};

}  // namespace plk
