#pragma once
#include "platform/engine/Component.h"

namespace plk {

// A part of a box or spike row that starts bobbing down and up by bobDepth once the level is above
// its kind's last still level: on its first frame of a run at such a level, or on the frame the
// level changes to one. It starts at most once per scene load and never stops.
class BobbingPart : public Component {
 public:
  float bobDepth = 0.75f;   // how far the part sinks and rises, world units
  int prevLevel = 0;        // the level seen on the previous EveryFrame
  int level = 0;            // the level seen on this EveryFrame
  bool bobStarted = false;  // the bob has been started

  // Once: takes the current level when the game manager exists.
  void Started() override;
  // Every frame of a run: starts the bob on a level change above the threshold.
  void EveryFrame() override;

  // A tween of the world y down by bobDepth over a random 0.6-1.4 s; its end starts MaximizeY.
  void MinimizeY();
  // A tween of the world y up by bobDepth over a random 0.6-1.4 s; its end starts MinimizeY.
  void MaximizeY();

 protected:
  // Parts bob only at levels above `lastStillLevel`.
  explicit BobbingPart(int lastStillLevel) : lastStillLevel_(lastStillLevel) {}

 private:
  void Leg(float deltaY, bool down);

  int lastStillLevel_;  // the highest level at which this kind stands still
};

}  // namespace plk
