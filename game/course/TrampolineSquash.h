#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class MeshRenderer;

// The give of a trampoline's mat: struck by the piece (when it bounces it), the mat as drawn
// squashes and springs back. Only its look moves; its collider keeps its shape.
class TrampolineSquash final : public Component {
 public:
  float depth = 0.0f;    // share of its height the mat gives at the strike
  float settle = 0.0f;   // seconds until it is still again
  float wobbles = 1.5f;  // swings about its rest shape in that time

  void Started() override;
  void ContactBegin(const Contact& other) override;
  void EveryFrame() override;
  void Disabled() override;

 private:
  Handle<MeshRenderer> look_;
  float elapsed_ = 0.0f;
  bool springing_ = false;
};

}  // namespace plk
