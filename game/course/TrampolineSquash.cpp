#include "game/course/TrampolineSquash.h"

#include <cmath>
#include <numbers>

#include "game/run/GameManager.h"
#include "game/run/PieceTag.h"
#include "platform/engine/SceneNode.h"
#include "platform/render/MeshRenderer.h"

namespace plk {
namespace {

// A squashed mat spreads sideways by this share of what it gives in height.
constexpr float kSpread = 0.3f;

}  // namespace

void TrampolineSquash::Started() { look_ = Node().GetComponent<MeshRenderer>(); }

void TrampolineSquash::ContactBegin(const Contact& other) {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (gm && gm->BurstModeEnabled()) return;
  if (!other.node || !other.node->CompareTag(kPieceTag)) return;
  springing_ = true;
  elapsed_ = 0.0f;
}

void TrampolineSquash::EveryFrame() {
  MeshRenderer* look = look_.Get();
  if (!look || !springing_) return;
  elapsed_ += Clock().DeltaTime();
  if (elapsed_ >= settle) {
    springing_ = false;
    look->drawScale = glm::vec3(1.0f);
    return;
  }
  // A damped swing: flattest at the strike, over its rest shape and back as it dies away.
  const float t = elapsed_ / settle;
  const float give =
      depth * (1.0f - t) * (1.0f - t) * std::cos(2.0f * std::numbers::pi_v<float> * wobbles * t);
  look->drawScale = {1.0f + kSpread * give, 1.0f - give, 1.0f};
}

void TrampolineSquash::Disabled() {
  springing_ = false;
  if (MeshRenderer* look = look_.Get()) look->drawScale = glm::vec3(1.0f);
}

}  // namespace plk
