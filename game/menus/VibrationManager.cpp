#include "game/menus/VibrationManager.h"

#include "game/player/PlayerEvents.h"
#include "platform/engine/Scene.h"
#include "platform/services/Vibration.h"

namespace plk {
namespace {
constexpr int kStrikeVibrationMs = 80;
}  // namespace

void VibrationManager::Created() {
  if (!Instance(GetScene())) GetScene().Instances().Set(this);
  GetScene().Events().Subscribe(*this, &VibrationManager::OnWallStruck);
}

void VibrationManager::OnWallStruck(const WallStruck&) {
  // Only the live switch speaks: a second manager in the scene would vibrate twice.
  if (Instance(GetScene()) != this || !vibrationEnabled) return;
  if (Vibration* device = GetScene().GetSystem<Vibration>()) device->Vibrate(kStrikeVibrationMs);
}

}  // namespace plk
