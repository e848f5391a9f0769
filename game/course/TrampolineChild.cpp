#include "game/course/TrampolineChild.h"

#include "game/course/TrampolineSpawner.h"
#include "game/run/GameManager.h"
#include "game/run/PieceTag.h"
#include "platform/engine/SceneNode.h"
#include "platform/physics/Body.h"

namespace plk {

void TrampolineChild::ContactBegin(const Contact& other) {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (gm && gm->BurstModeEnabled()) return;
  if (!other.node || !other.node->CompareTag(kPieceTag)) return;
  if (TrampolineSpawner* pool = TrampolineSpawner::Instance(GetScene())) pool->PlayBounceClip();
  Body* body = other.node->GetComponent<Body>();
  if (!body || other.points.empty()) return;
  // The reported normal points from the piece into this surface: the push goes the other way.
  body->AddForce(-other.points[0].normal * pushSpeed, Body::ForceMode::VelocityChange);
}

}  // namespace plk
