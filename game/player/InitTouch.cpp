#include "game/player/InitTouch.h"

#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/engine/SceneNode.h"

namespace plk {

void InitTouch::Wire(TouchInput& listener) {
  // A scene pointer fits the handler's small buffer: re-wiring every frame allocates nothing.
  handlerId_ = listener.AddFingerDownListener([scene = &GetScene()](glm::vec2) {
    if (Player* player = Player::Instance(*scene)) player->Move();
  });
}

void InitTouch::Unwire(TouchInput& listener) {
  if (handlerId_ != 0) listener.RemoveFingerDownListener(handlerId_);
  handlerId_ = 0;
}

void InitTouch::Started() {
  touchInput = Node().GetComponent<TouchInput>();
  const GameManager* gm = GameManager::Instance(GetScene());
  TouchInput* listener = touchInput.Get();
  // Room for the handler wired here on top of the scene's, so the first wiring in play allocates
  // nothing.
  if (listener) listener->ReserveListeners(listener->ListenerCount() + 1);
  if (gm && gm->gameState != GameManager::GameState::NotStarted && Player::Instance(GetScene()) &&
      listener)
    Wire(*listener);
}

void InitTouch::EveryFrame() {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  TouchInput* listener = touchInput.Get();
  if (!listener) return;
  // Only the handler added here is run-time; handlers wired in the scene stay.
  Unwire(*listener);
  if (Player::Instance(GetScene())) Wire(*listener);
}

}  // namespace plk
