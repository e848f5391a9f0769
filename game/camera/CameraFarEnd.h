#pragma once
#include "game/camera/CameraFollower.h"

namespace plk {

// The far marker: 1.25 half view widths right of the view's centre, beyond the right edge; the
// camera's catch-up aims at it.
class CameraFarEnd final : public CameraFollower {
 public:
  CameraFarEnd() : CameraFollower(1.25f) {}
};

}  // namespace plk
