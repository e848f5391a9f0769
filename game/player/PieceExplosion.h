#pragma once
#include "platform/engine/Component.h"

namespace plk {

// On the explosion left where the piece died: the one copy is handed out again at every death, so
// instead of being destroyed it hides itself once its time is up.
class PieceExplosion final : public Component {
 public:
  float lifetime = 1.0f;  // scaled seconds it shows after each death

  // Handed out: its time starts again.
  void Enabled() override;
  // Every frame: hides it once lifetime has passed.
  void EveryFrame() override;

 private:
  float shown_ = 0.0f;  // scaled seconds since it was handed out
};

}  // namespace plk
