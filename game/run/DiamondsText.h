#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class TextLabel;
struct DiamondsChanged;

// The diamond balance read-out, on the label's own object.
class DiamondsText final : public Component {
 public:
  Handle<TextLabel> label;  // the label of its own object, taken at Started

  // Once at load: listens for changes of the balance.
  void Created() override;
  // Before the first frame: takes its object's label and shows the stored balance.
  void Started() override;

 private:
  void OnDiamondsChanged(const DiamondsChanged& event);
  void Show(int balance);
};

}  // namespace plk
