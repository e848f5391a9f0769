#include "game/course/WallPart.h"

#include "game/run/GameManager.h"
#include "platform/engine/SceneNode.h"

namespace plk {

void WallPart::EveryFrame() {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (gm && gm->BurstModeEnabled()) Node().SetActive(!disabled);
}

}  // namespace plk
