#pragma once
#include "game/course/BobbingPart.h"

namespace plk {

// A spike of a spike row: the piece striking it dies outside burst mode (the piece's contact code
// looks for this component). Still up to level 10, it bobs from level 11 on.
class SpikeChild final : public BobbingPart {
 public:
  SpikeChild() : BobbingPart(10) {}
};

}  // namespace plk
