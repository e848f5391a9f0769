#include "game/course/Box.h"

#include "game/course/BoxSpawner.h"

namespace plk {

// Boxes go one unit before the rear marker reaches their far edge.
Box::Box()
    : Row({.recycleMargin = -1.0f,
           .sendBack = &HandTo<BoxSpawner, Box, &BoxSpawner::SendBoxBack>}) {}

}  // namespace plk
