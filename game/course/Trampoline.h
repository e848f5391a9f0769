#pragma once
#include "game/course/Row.h"

namespace plk {

// A trampoline between the walls: it throws the piece back up with a bounce. Its first child is
// the surface the colour themes recolour.
class Trampoline final : public Row {
 public:
  Trampoline();
};

}  // namespace plk
