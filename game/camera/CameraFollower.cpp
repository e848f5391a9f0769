/*
 * Keeps a marker at an offset from its target: put there outright at the start or on Settle, then
 * eased there each frame once the run has left NotStarted, with the x offset recomputed first so
 * it follows the screen's shape.
 */
#include "game/camera/CameraFollower.h"

#include "game/run/GameManager.h"
#include "platform/engine/DampToward.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"

namespace plk {

void CameraFollower::Started() {
  ComputeOffset();
  PlaceAtRest();
}

void CameraFollower::PlaceAtRest() {
  if (const SceneNode* t = target.Get()) Node().SetPosition(t->Position() + offset);
}

void CameraFollower::Settle() {
  PlaceAtRest();
  vel = glm::vec3(0.0f);
}

void CameraFollower::EveryFrame() {
  GameManager* gm = GameManager::Instance(GetScene());
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  ComputeOffset();
  if (SceneNode* t = target.Get())
    Node().SetPosition(DampToward(Node().Position(), t->Position() + offset, vel, timeToFollow,
                                  Clock().DeltaTime()));
}

void CameraFollower::ComputeOffset() {
  // A negative x is kept, so a factor of -1 is computed once from 0 and then stays.
  if (offset.x < 0.0f) return;
  const Camera* cam = Camera::Main(GetScene());
  if (!cam) return;
  const glm::ivec2 screen = cam->ScreenSize();
  offset.x =
      factor_ * cam->orthographicSize * static_cast<float>(screen.x) / static_cast<float>(screen.y);
}

}  // namespace plk
