#include "game/player/InitTouch.h"

#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/engine/SceneNode.h"

namespace plk {

void InitTouch::Tap(glm::vec2) {
  if (Player* player = Player::Instance.Get()) player->Move();
}

void InitTouch::Unwire(TouchInput& listener) {
  if (handlerId_ != 0) listener.RemoveFingerDownListener(handlerId_);
  handlerId_ = 0;
}

void InitTouch::Started() {
  touchInput = Node().GetComponent<TouchInput>();
  const GameManager* gm = GameManager::Instance.Get();
  TouchInput* listener = touchInput.Get();
  if (gm && gm->gameState != GameManager::GameState::NotStarted && Player::Instance && listener)
    handlerId_ = listener->AddFingerDownListener(&InitTouch::Tap);
}

void InitTouch::EveryFrame() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  TouchInput* listener = touchInput.Get();
  if (!listener) return;
  // Only the handler added here is run-time; handlers wired in the scene stay.
  Unwire(*listener);
  if (Player::Instance) handlerId_ = listener->AddFingerDownListener(&InitTouch::Tap);
}

}  // namespace plk
