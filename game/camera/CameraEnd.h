#pragma once
#include "game/camera/CameraFollower.h"

namespace plk {

// The near marker: 0.7 half view widths right of the view's centre. A piece ahead of it makes the
// camera catch up.
class CameraEnd final : public CameraFollower {
 public:
  CameraEnd() : CameraFollower(0.7f) {}
};

}  // namespace plk
