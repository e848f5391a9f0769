#pragma once
#include "game/course/Row.h"

namespace plk {

// A row of boxes between the walls: solid blocks the piece can rest on or bump into.
class Box final : public Row {
 public:
  Box();
};

}  // namespace plk
