#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class Animator;

// The fade overlay that covers a scene reload: the scene asking for it goes dark in its last
// frame, and the reloaded one comes up from dark.
class LevelChangeFade final : public Component {
 public:
  Handle<Animator> anim;  // the overlay's animator, taken from its own object at Started

  // Before the first frame: takes its object's animator, and after a reload plays the fade.
  void Started() override;
  // Fires the overlay's "FadeOut" clip.
  void LoadLevel();
};

}  // namespace plk
