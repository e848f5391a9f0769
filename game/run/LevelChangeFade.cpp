#include "game/run/LevelChangeFade.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"
#include "platform/render/Animator.h"

namespace plk {

void LevelChangeFade::Started() {
  anim = Node().GetComponent<Animator>();
  // The scene this load replaced went dark in its last frame; this one clears from there.
  if (GetScene().LoadCount() > 1) LoadLevel();
}

void LevelChangeFade::LoadLevel() {
  if (anim) anim->SetTrigger("FadeOut");
}

}  // namespace plk
