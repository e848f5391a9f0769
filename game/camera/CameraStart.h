#pragma once
#include "platform/engine/Component.h"

namespace plk {

// Marks the view's rear marker (the object that also carries a Follow at the view's left edge).
// Walls and rows find it by this component to know when the view has left them behind.
class CameraStart final : public Component {};

}  // namespace plk
