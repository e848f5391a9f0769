#pragma once
#include "platform/engine/Component.h"

namespace plk {

// Marks the group parent of the trampolines; the level settings switch it on and off.
class TrampolineParent final : public Component {};

}  // namespace plk
