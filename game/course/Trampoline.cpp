#include "game/course/Trampoline.h"

#include "game/course/TrampolineSpawner.h"

namespace plk {

// Trampolines stay until the rear marker is six units past their far edge.
Trampoline::Trampoline()
    : Row({.recycleMargin = 6.0f,
           .sendBack =
               &HandTo<TrampolineSpawner, Trampoline, &TrampolineSpawner::SendTrampolineBack>}) {}

}  // namespace plk
