#pragma once
#include "game/course/BobbingPart.h"

namespace plk {

// A box of a box row: a solid block, still up to level 5, bobbing from level 6 on.
class BoxChild final : public BobbingPart {
 public:
  BoxChild() : BobbingPart(5) {}
};

}  // namespace plk
