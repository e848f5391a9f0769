#pragma once
#include "game/camera/CameraFollower.h"

namespace plk {

// Follows at the view's left edge. Its computed offset is negative, so it is computed once and
// kept. With CameraStart on the same object it is the rear marker.
class Follow final : public CameraFollower {
 public:
  Follow() : CameraFollower(-1.0f) {}

  // Once: takes the main camera's rotation, computes the offset and, as the rear marker, is put in
  // place at once so the course can be tested against it from the first frame.
  void Started() override;
};

}  // namespace plk
