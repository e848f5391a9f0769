#include "game/run/LevelChangeFade.h"

#include "platform/engine/SceneNode.h"
#include "platform/render/Animator.h"

namespace plk {

void LevelChangeFade::Started() { anim = Node().GetComponent<Animator>(); }

void LevelChangeFade::LoadLevel() {
  if (anim) anim->SetTrigger("FadeOut");
}

}  // namespace plk
