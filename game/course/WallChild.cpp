/*
 * During burst mode, sets the node's active state each frame from its disabled flag.
 */
#include "game/course/WallChild.h"

#include "game/run/GameManager.h"
#include "platform/engine/SceneNode.h"

namespace plk {

void WallChild::EveryFrame() {
  const GameManager* gm = GameManager::Instance.Get();
  if (gm && gm->BurstModeEnabled()) Node().SetActive(!disabled);
}

}  // namespace plk
