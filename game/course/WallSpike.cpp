/*
 * Raises HazardTouched when something enters the spike outside burst mode, and hides or restores
 * the spike through its colour and collider. Created fills the two handles the other methods work
 * through, and a missing component simply skips its half. Started records the colour that both
 * fading and resetting build on.
 */
#include "game/course/WallSpike.h"

#include "game/course/CourseEvents.h"
#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"

namespace plk {
namespace {
constexpr float kFadeTime = 0.2f;
}  // namespace

void WallSpike::Created() {
  renderer_ = Node().GetComponent<MeshRenderer>();
  collider_ = Node().GetComponent<MeshCollider>();
}

void WallSpike::Started() {
  if (const MeshRenderer* mr = renderer_.Get()) initColor = mr->GetColor();
}

void WallSpike::TriggerEnter(const Contact& other) {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (gm && gm->BurstModeEnabled()) return;
  if (!other.node) return;
  GetScene().Events().Raise(HazardTouched{.node = other.node});
}

void WallSpike::ResetWallSpike() {
  if (MeshRenderer* mr = renderer_.Get()) mr->SetColor(initColor);
  if (MeshCollider* mc = collider_.Get()) mc->SetEnabled(true);
}

void WallSpike::DisableWallSpike() {
  // Only alpha moves, and the collider goes off without waiting for the fade, so a half-faded
  // spike no longer triggers.
  if (MeshRenderer* mr = renderer_.Get())
    Tweens().Color(*mr, {initColor.r, initColor.g, initColor.b, 0.0f}, {.duration = kFadeTime});
  if (MeshCollider* mc = collider_.Get()) mc->SetEnabled(false);
}

void WallSpike::StopFading() {
  if (MeshRenderer* mr = renderer_.Get()) Tweens().KillTarget(*mr);
}

}  // namespace plk
