#pragma once
#include "game/course/Row.h"

namespace plk {

// A row of spikes between the walls: striking any of them kills the piece.
class Spike final : public Row {
 public:
  Spike();
};

}  // namespace plk
