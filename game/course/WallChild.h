#pragma once
#include "platform/engine/Component.h"

namespace plk {

// On a wall's solid block, the part the piece strikes. Remembers whether the block was broken in
// burst mode and must stay hidden while burst mode lasts. (The flags read as IsDestroyed /
// IsDisabled: Disabled is the lifecycle hook's name.)
class WallChild final : public Component {
 public:
  bool IsDestroyed() const { return destroyed; }
  void SetDestroyed(bool value) { destroyed = value; }
  bool IsDisabled() const { return disabled; }
  void SetDisabled(bool value) { disabled = value; }
  // Marks the block to stay hidden while burst mode lasts.
  void DisableGameOject() { disabled = true; }

  // Every frame while active: in burst mode the block is active exactly while not disabled.
  void EveryFrame() override;

 private:
  bool destroyed = false;  // broken in burst mode
  bool disabled = false;   // to stay hidden while burst mode lasts
};

}  // namespace plk
