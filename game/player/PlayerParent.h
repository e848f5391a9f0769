#pragma once
#include "platform/engine/Component.h"

namespace plk {

// Marks the one "Player Parent" object: it carries the piece, and a wall's solid block carries it
// while the piece clings, so the wall's movement moves the piece. Outlives the pieces.
class PlayerParent final : public Component {};

}  // namespace plk
