/*
 * Keeps the collider's trigger flag in step with burst mode and, outside that mode, kills a piece
 * that makes contact; neither happens before the run starts.
 */
#include "game/player/PlayerDestroyer.h"

#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/engine/SceneNode.h"
#include "platform/physics/BoxCollider.h"

namespace plk {

void PlayerDestroyer::EveryFrame() {
  const GameManager* gm = GameManager::Instance(GetScene());
  BoxCollider* box = Node().GetComponent<BoxCollider>();
  if (!box || !gm || gm->gameState == GameManager::GameState::NotStarted) return;
  if (box->IsTrigger() != gm->BurstModeEnabled()) box->SetTrigger(gm->BurstModeEnabled());
}

void PlayerDestroyer::ContactBegin(const Contact& contact) {
  const GameManager* gm = GameManager::Instance(GetScene());
  // Burst mode is tested here too, because the trigger flag catches up only in EveryFrame and a
  // contact can come first.
  if (!gm || gm->gameState == GameManager::GameState::NotStarted || gm->BurstModeEnabled()) return;
  if (!contact.node) return;
  if (Player* player = contact.node->GetComponent<Player>()) player->Kill();
}

}  // namespace plk
