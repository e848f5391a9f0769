#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class TextLabel;

// The diamond balance read-out, on the label's own object.
class DiamondsText final : public Component {
 public:
  Handle<TextLabel> _text;  // the label of its own object, taken at Started

  // Before the first frame: takes its object's label.
  void Started() override;
  // Every frame: shows the stored balance.
  void EveryFrame() override;
};

}  // namespace plk
