#pragma once
#include "platform/engine/Component.h"

namespace plk {

// What a wall's solid block and its safe zone share: whether the part was broken in burst mode and
// must stay hidden while burst mode lasts. (The flags read as IsDestroyed / IsDisabled: Disabled is
// the lifecycle hook's name.)
class WallPart : public Component {
 public:
  bool IsDestroyed() const { return destroyed; }
  void SetDestroyed(bool value) { destroyed = value; }
  bool IsDisabled() const { return disabled; }
  void SetDisabled(bool value) { disabled = value; }
  // Marks the part to stay hidden while burst mode lasts.
  void DisableGameOject() { disabled = true; }

  // Each time it is shown again: its collider is solid again.
  void Enabled() override;
  // Every frame while active: in burst mode the part is active exactly while not disabled.
  void EveryFrame() override;

 private:
  bool destroyed = false;  // broken in burst mode
  bool disabled = false;   // to stay hidden while burst mode lasts
};

}  // namespace plk
