#include "game/levels/LevelUpgrade.h"

#include "game/levels/LevelManager.h"
#include "platform/engine/Scene.h"

namespace plk {

void LevelUpgrade::Started() { _lm = GetScene().FindObjectOfType<LevelManager>(); }

void LevelUpgrade::DisableLevelUpgradeNotification() {
  if (_lm) _lm->DisableLevelText();
}

}  // namespace plk
