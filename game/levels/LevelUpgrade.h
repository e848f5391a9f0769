#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class LevelManager;

// Sits on the level-up notice; the end of the notice's "LevelUpgrade" clip calls it to hide the
// notice.
class LevelUpgrade final : public Component {
 public:
  Handle<LevelManager> levelManager;  // found in the scene at Started

  // Before the first frame: finds the level manager.
  void Started() override;
  // Bound to the end of the notice's level-up clip: hides the notice.
  void DisableLevelUpgradeNotification();
};

}  // namespace plk
