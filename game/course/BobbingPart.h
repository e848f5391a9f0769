#pragma once
#include "platform/engine/Component.h"

namespace plk {

// A part of a box or spike row that starts bobbing down and up by yMove once the level is above
// its kind's threshold: on its first frame of a run at such a level, or on the frame the level
// changes to one. It starts at most once per scene load and never stops.
class BobbingPart : public Component {
 public:
  float yMove = 0.75f;  // depth of the bob, world units
  int prevLevel = 0;    // the level seen on the previous EveryFrame
  int currlevel = 0;    // the level seen on this EveryFrame
  bool exec = false;    // the bob has been started

  // Once: takes the current level when the game manager exists.
  void Started() override;
  // Every frame of a run: starts the bob on a level change above the threshold.
  void EveryFrame() override;

  // A tween of the world y down by yMove over a random 0.6-1.4 s; its end starts MaximizeY.
  void MinimizeY();
  // A tween of the world y up by yMove over a random 0.6-1.4 s; its end starts MinimizeY.
  void MaximizeY();

 protected:
  // Parts bob only at levels above `lastStillLevel`.
  explicit BobbingPart(int lastStillLevel) : lastStillLevel_(lastStillLevel) {}

 private:
  void Leg(float deltaY, bool down);

  int lastStillLevel_;
};

}  // namespace plk
