#pragma once
#include "platform/engine/Component.h"

namespace plk {

struct LevelChanged;

// The level read-out: writes the stored level to the label on its own object.
class leveltext final : public Component {
 public:
  // Once at load: listens for changes of the level.
  void Created() override;
  // Before the first frame: shows the stored level.
  void Started() override;

 private:
  void OnLevelChanged(const LevelChanged& event);
  void Show(int level);
};

}  // namespace plk
