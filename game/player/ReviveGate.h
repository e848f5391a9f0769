#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

namespace plk {

// What the piece asks of the revive flow, which sits above it: the flow registers itself as the
// scene's one ReviveGate.
class ReviveGate : public Component {
 public:
  static ReviveGate* Instance(const Scene& scene) { return scene.Instances().Get<ReviveGate>(); }

  // The piece that just died may be offered a revive.
  virtual bool CanRevive() const = 0;
  // Shows the revive offer; false when there is no offer panel to show.
  virtual bool OfferRevive() = 0;
  // Taps are ignored: the countdown after a revive is still running.
  virtual bool HoldsTaps() const = 0;
};

}  // namespace plk
