#pragma once
#include "platform/engine/Component.h"

namespace plk {

// Marks the group parent of the spike rows; the level settings switch it on and off.
class SpikesParent final : public Component {};

}  // namespace plk
