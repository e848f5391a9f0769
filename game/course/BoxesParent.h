#pragma once
#include "platform/engine/Component.h"

namespace plk {

// Marks the group parent of the box rows; the level settings switch it on and off.
class BoxesParent final : public Component {};

}  // namespace plk
