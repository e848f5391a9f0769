#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/TouchInput.h"

namespace plk {

// Wires the finger-down listener on its object to the live piece: from the first frame of a run
// every press throws the piece exactly once; while no piece lives presses do nothing.
class InitTouch final : public Component {
 public:
  Handle<TouchInput> touchInput;  // the listener on this object

  // Before the first frame: finds the listener; wires it at once if a run and a piece exist.
  void Started() override;
  // Every frame of a run: re-registers the tap handler, or removes it while no piece exists.
  void EveryFrame() override;

 private:
  // Adds the handler that calls Move on the piece live at the moment of the press.
  void Wire(TouchInput& listener);
  void Unwire(TouchInput& listener);

  int handlerId_ = 0;  // the handler this component added; 0 when none
};

}  // namespace plk
