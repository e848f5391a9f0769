/*
 * Scrolls a node along its right axis once the run has begun, at an eased speed, and in burst mode
 * also eases its x toward the piece that the spawn event supplied.
 */
#include "game/camera/CameraMover.h"

#include "game/run/GameManager.h"
#include "game/run/RunEvents.h"
#include "platform/engine/DampToward.h"
#include "platform/engine/Scene.h"

namespace plk {

void CameraMover::Created() { GetScene().Events().Subscribe(*this, &CameraMover::OnPieceSpawned); }

void CameraMover::OnPieceSpawned(const PieceSpawned& event) { piece = event.piece; }

void CameraMover::Started() { initCamSpeed = camSpeed; }

void CameraMover::EveryFrame() {
  GameManager* gm = GameManager::Instance(GetScene());
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  const float dt = Clock().DeltaTime();
  // The goal is built from the captured start, since one built from camSpeed would recede as the
  // speed grew: 0.2 + 0.2 settles toward 0.4.
  camSpeed = DampToward(camSpeed, initCamSpeed + speedToIncrease, speedRampVelocity,
                        timeToIncreaseSpeed, dt);
  SceneNode& node = Node();
  node.SetPosition(node.Position() + node.Right() * (camSpeed * dt));
  const SceneNode* target = piece.Get();
  // Comes after the scroll and changes x alone.
  if (gm->BurstModeEnabled() && target) {
    glm::vec3 p = node.Position();
    p.x = DampToward(p.x, target->Position().x, burstTrackVelocity, 0.1f, dt);
    node.SetPosition(p);
  }
}

}  // namespace plk
