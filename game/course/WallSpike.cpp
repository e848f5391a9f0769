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

void WallSpike::Started() {
  if (const MeshRenderer* mr = Node().GetComponent<MeshRenderer>()) initColor = mr->GetColor();
}

void WallSpike::TriggerEnter(const Contact& other) {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (gm && gm->BurstModeEnabled()) return;
  if (!other.node) return;
  GetScene().Events().Raise(HazardTouched{.node = other.node});
}

void WallSpike::ResetWallSpike() {
  if (MeshRenderer* mr = Node().GetComponent<MeshRenderer>()) mr->SetColor(initColor);
  if (MeshCollider* mc = Node().GetComponent<MeshCollider>()) mc->SetEnabled(true);
}

void WallSpike::DisableWallSpike() {
  if (MeshRenderer* mr = Node().GetComponent<MeshRenderer>())
    Tweens().Color(*mr, {initColor.r, initColor.g, initColor.b, 0.0f}, {.duration = kFadeTime});
  if (MeshCollider* mc = Node().GetComponent<MeshCollider>()) mc->SetEnabled(false);
}

}  // namespace plk
