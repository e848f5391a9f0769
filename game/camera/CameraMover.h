#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class SceneNode;
struct PieceSpawned;

// Scrolls its object along its own right axis at a speed that ramps up smoothly over the run; in
// burst mode it also tracks the piece's x.
class CameraMover final : public Component {
 public:
  float camSpeed = 0.2f;              // current scrolling speed, units per second
  float speedToIncrease = 0.2f;       // how much faster the rig ends up than it started
  float timeToIncreaseSpeed = 60.0f;  // smoothing time of the speed ramp, seconds
  float initCamSpeed = 0.0f;          // camSpeed as the scene set it, captured at Started

  // Once at load: listens for the piece coming into play.
  void Created() override;
  // Once before the first frame: captures initCamSpeed.
  void Started() override;
  // Every frame of a run (started or over): ramps the speed and moves.
  void EveryFrame() override;

 private:
  void OnPieceSpawned(const PieceSpawned& event);

  float speedRampVelocity = 0.0f;   // smoothing state of the speed ramp
  float burstTrackVelocity = 0.0f;  // smoothing state of the burst tracking
  Handle<SceneNode> piece;          // the live piece, tracked in burst mode
};

}  // namespace plk
