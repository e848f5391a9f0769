#include "game/course/Trampoline.h"

#include "game/camera/CameraStart.h"
#include "game/course/TrampolineSpawner.h"
#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"

namespace plk {
namespace {
// Trampolines stay until the rear marker is six units past their far edge.
constexpr float kRecycleMargin = 6.0f;
}  // namespace

void Trampoline::Started() { _camStart = GetScene().FindObjectOfType<CameraStart>(); }

void Trampoline::EveryFrame() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  const CameraStart* rear = _camStart.Get();
  if (!rear ||
      rear->Node().Position().x <= Node().Position().x + trampolineHalfSize.x + kRecycleMargin)
    return;
  if (TrampolineSpawner* pool = TrampolineSpawner::Instance.Get()) pool->SendTrampolineBack(this);
}

}  // namespace plk
