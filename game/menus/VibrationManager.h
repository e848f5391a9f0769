#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"

namespace plk {

struct WallStruck;

// Holds the vibration switch and vibrates the device on the piece's wall strikes while it is on.
// The menu writes it from the stored setting; the first manager of a scene load claims the
// class-wide instance.
class VibrationManager final : public Component {
 public:
  // The live switch; reads absent once its object is destroyed (a reload brings a new one).
  static VibrationManager* Instance(const Scene& scene) {
    return scene.Instances().Get<VibrationManager>();
  }

  bool vibrationEnabled = true;  // wall strikes vibrate the device only while true

  // Once, at load: claims Instance when no live manager holds it, and listens for strikes.
  void Created() override;

 private:
  void OnWallStruck(const WallStruck& event);
};

}  // namespace plk
