#include "game/camera/CameraMover.h"

#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/engine/DampToward.h"
#include "platform/engine/Scene.h"

namespace plk {

void CameraMover::Started() { initCamSpeed = camSpeed; }

void CameraMover::EveryFrame() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  const float dt = Clock().DeltaTime();
  camSpeed = DampToward(camSpeed, initCamSpeed + speedToIncrease, vel, timeToIncreaseSpeed, dt);
  SceneNode& node = Node();
  node.SetPosition(node.Position() + node.Right() * (camSpeed * dt));
  const Player* player = Player::Instance.Get();
  if (gm->BurstModeEnabled() && player) {
    glm::vec3 p = node.Position();
    p.x = DampToward(p.x, player->Node().Position().x, vel2, 0.1f, dt);
    node.SetPosition(p);
  }
}

}  // namespace plk
