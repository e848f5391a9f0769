#pragma once
#include "platform/engine/SceneSystem.h"

namespace plk {

// The device's vibration motor. Components reach it as the scene's system:
//   scene.AddSystem<Vibration>(std::make_unique<VibrationRecorder>(&device));
//   GetScene().GetSystem<Vibration>()->Vibrate(80);
class Vibration : public SceneSystem {
 public:
  ~Vibration() override = default;
  // Vibrates for `milliseconds` (> 0) and returns at once; a device without a motor does nothing.
  virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace plk
