#include "game/camera/CameraShake.h"

#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"
#include "platform/render/Camera.h"

namespace plk {
namespace {

// Two unrelated rates across and up the screen: at 60 frames a second the picture lands somewhere
// new every frame instead of swinging to and fro.
constexpr float kAcrossRate = 71.0f;
constexpr float kUpRate = 53.0f;

}  // namespace

CameraShake* CameraShake::OfMainCamera(const Scene& scene) {
  Camera* camera = Camera::Main(scene);
  return camera ? camera->Node().GetComponent<CameraShake>() : nullptr;
}

float CameraShake::Strength() const {
  return Shaking() ? amplitude_ * (1.0f - elapsed_ / length_) : 0.0f;
}

void CameraShake::Shake(float amplitude) {
  if (duration <= 0.0f || Strength() >= amplitude) return;
  amplitude_ = amplitude;
  length_ = duration;
  elapsed_ = 0.0f;
}

void CameraShake::Started() { camera_ = Node().GetComponent<Camera>(); }

void CameraShake::EveryFrame() {
  Camera* camera = camera_.Get();
  if (!camera) return;
  if (!Shaking()) {
    camera->drawOffset = glm::vec2(0.0f);
    return;
  }
  const float s = Strength();
  camera->drawOffset = {s * std::sin(elapsed_ * kAcrossRate), s * std::cos(elapsed_ * kUpRate)};
  elapsed_ += GetScene().Clock().UnscaledDeltaTime();
}

void CameraShake::Disabled() {
  if (Camera* camera = camera_.Get()) camera->drawOffset = glm::vec2(0.0f);
}

}  // namespace plk
