#pragma once
#include "platform/engine/Component.h"

namespace plk {

// On a wall's coloured safe zone. Remembers whether the zone was broken in
// burst mode and must stay hidden while burst mode lasts.
class WallSafeZone final : public Component {
 public:
  bool IsDestroyed() const { return destroyed; }
  void SetDestroyed(bool value) { destroyed = value; }
  bool IsDisabled() const { return disabled; }
  void SetDisabled(bool value) { disabled = value; }
  // Marks the zone to stay hidden while burst mode lasts.
  void DisableGameOject() { disabled = true; }

  // Every frame while active: in burst mode the zone is active exactly while not disabled.
  void EveryFrame() override;

 private:
  bool destroyed = false;  // broken in burst mode
  bool disabled = false;   // to stay hidden while burst mode lasts
};

}  // namespace plk
