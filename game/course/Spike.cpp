#include "game/course/Spike.h"

#include "game/camera/CameraStart.h"
#include "game/course/SpikeSpawner.h"
#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"

namespace plk {
namespace {
// Spikes go one unit before the rear marker reaches their far edge.
constexpr float kRecycleMargin = -1.0f;
}  // namespace

void Spike::Started() { _camStart = GetScene().FindObjectOfType<CameraStart>(); }

void Spike::EveryFrame() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  const CameraStart* rear = _camStart.Get();
  if (!rear || rear->Node().Position().x <= Node().Position().x + spikeHalfSize.x + kRecycleMargin)
    return;
  if (SpikeSpawner* pool = SpikeSpawner::Instance.Get()) pool->SendSpikeBack(this);
}

}  // namespace plk
