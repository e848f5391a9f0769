#pragma once
#include "game/course/BobbingPart.h"

namespace plk {

// A box of a box row: a solid block that bobs from level 6 on.
class BoxChild final : public BobbingPart {
 public:
  BoxChild() : BobbingPart(kLastStillLevel) {}

  static constexpr int kLastStillLevel = 5;
};

}  // namespace plk
