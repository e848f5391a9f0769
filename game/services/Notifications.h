#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

namespace plk {

// Talks to the device's notification service: registers the gift channel and schedules the one
// gift reminder. A single instance that lives for the whole application.
class Notifications final : public Component {
 public:
  // The live scheduler; it survives scene reloads.
  static Notifications* Instance(const Scene& scene) {
    return scene.Instances().Get<Notifications>();
  }

  // Once, at load: the first one claims Instance and is kept across loads; the copy each reload
  // brings destroys itself.
  void Created() override;
  // Before its first frame: the channel is registered; a launch from a notification clears the
  // shown ones.
  void Started() override;

  // Replaces every earlier reminder with one 24 hours from now.
  void SendNotification();
};

}  // namespace plk
