/*
 * Ends the earn-double offer: the game-over step runs first, then the panel that may show it is
 * hidden.
 */
#include "game/rewards/Earn2xTimer.h"

#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"

namespace plk {

void Earn2xTimer::TimeOut() {
  HideCloseButton();
  if (GameManager* gm = GameManager::Instance(GetScene())) gm->GameOverWithoutEarn2x();
  if (SceneNode* panel = earn2xPanel.Get()) panel->SetActive(false);
}

}  // namespace plk
