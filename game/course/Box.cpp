#include "game/course/Box.h"

#include "game/camera/CameraStart.h"
#include "game/course/BoxSpawner.h"
#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"

namespace plk {
namespace {
// Boxes go one unit before the rear marker reaches their far edge.
constexpr float kRecycleMargin = -1.0f;
}  // namespace

void Box::Started() { _camStart = GetScene().FindObjectOfType<CameraStart>(); }

void Box::EveryFrame() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  const CameraStart* rear = _camStart.Get();
  if (!rear || rear->Node().Position().x <= Node().Position().x + boxHalfSize.x + kRecycleMargin)
    return;
  if (BoxSpawner* pool = BoxSpawner::Instance.Get()) pool->SendBoxBack(this);
}

}  // namespace plk
