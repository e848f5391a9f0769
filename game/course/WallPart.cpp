#include "game/course/WallPart.h"

#include "game/run/GameManager.h"
#include "platform/engine/SceneNode.h"
#include "platform/physics/Collider.h"

namespace plk {

void WallPart::Enabled() {
  if (Collider* collider = Node().GetComponent<Collider>()) collider->SetTrigger(false);
}

void WallPart::EveryFrame() {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (!gm || !gm->BurstModeEnabled()) return;
  // Its collider stops pushing before the part hides: a collider parked with its node while the
  // piece still pressed on it went on holding the piece back.
  if (disabled)
    if (Collider* collider = Node().GetComponent<Collider>()) collider->SetTrigger(true);
  Node().SetActive(!disabled);
}

}  // namespace plk
