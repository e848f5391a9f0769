/*
 * Hands a row to its pool once the rear marker has passed it.
 */
#include "game/course/Row.h"

#include "game/camera/CameraStart.h"
#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"

namespace plk {

void Row::Started() { rearMarker = GetScene().FindObjectOfType<CameraStart>(); }

void Row::EveryFrame() {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  const CameraStart* rear = rearMarker.Get();
  // With half size 2 and margin -1, a row at x 10 goes once the marker passes 11.
  if (rear && rear->Node().Position().x > Node().Position().x + halfSize.x + kind_.recycleMargin)
    kind_.sendBack(*this);
}

}  // namespace plk
