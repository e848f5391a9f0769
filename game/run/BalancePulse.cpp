#include "game/run/BalancePulse.h"

#include "game/run/RunEvents.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"

namespace plk {

void BalancePulse::Created() {
  GetScene().Events().Subscribe(*this, &BalancePulse::OnDiamondsChanged);
}

void BalancePulse::OnDiamondsChanged(const DiamondsChanged&) {
  // A hidden read-out (the shop's while the menu shows) has nothing to show.
  if (!Node().ActiveInScene()) return;
  Tweens().Kill(pulse_);
  SceneNode& node = Node();
  node.SetLocalScale(glm::vec3(1.0f));
  pulse_ = Tweens()
               .Sequence()
               .Scale(node, {kSwell, kSwell, 1.0f}, {.duration = kOut})
               .Scale(node, glm::vec3(1.0f), {.duration = kBack})
               .Play();
}

}  // namespace plk
