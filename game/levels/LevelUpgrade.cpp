/*
 * Finds the scene's LevelManager once and forwards the request to hide the notice, if one exists.
 */
#include "game/levels/LevelUpgrade.h"

#include "game/levels/LevelManager.h"
#include "platform/engine/Scene.h"

namespace plk {

void LevelUpgrade::Started() { levelManager = GetScene().FindObjectOfType<LevelManager>(); }

void LevelUpgrade::DisableLevelUpgradeNotification() {
  if (levelManager) levelManager->DisableLevelText();
}

}  // namespace plk
