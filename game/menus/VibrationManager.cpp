#include "game/menus/VibrationManager.h"

namespace plk {

void VibrationManager::Created() {
  if (!Instance) Instance = this;
}

}  // namespace plk
