#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class Camera;
class Scene;

// Shakes the picture drawn from its camera for a moment (a death, a burst's hit). Only the
// camera's drawOffset moves, never a node: the rig, the markers and every position the game reads
// stay where they are. Runs on unscaled time, so a shake ends even while the game is paused.
class CameraShake final : public Component {
 public:
  float deathAmplitude = 0.0f;  // world units the picture jumps at the piece's death
  float hitAmplitude = 0.0f;    // ... at each part a burst breaks
  float duration = 0.0f;        // seconds a shake takes to die away

  // The shake on the main camera's object, or null.
  static CameraShake* OfMainCamera(const Scene& scene);

  // A shake of up to `amplitude` world units dying away over `duration`. A stronger shake still
  // under way is left to run.
  void Shake(float amplitude);
  bool Shaking() const { return elapsed_ < length_; }

  void Started() override;
  // Every frame: the offset of this moment, or none once the shake is over.
  void EveryFrame() override;
  void Disabled() override;

 private:
  float Strength() const;

  Handle<Camera> camera_;
  float amplitude_ = 0.0f;
  float length_ = 0.0f;  // the duration of the shake under way
  float elapsed_ = 0.0f;
};

}  // namespace plk
