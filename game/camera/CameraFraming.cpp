#include "game/camera/CameraFraming.h"

#include "platform/engine/SceneNode.h"
#include "platform/render/Camera.h"

namespace plk {
namespace {

constexpr float kRounding = 1e-3f;  // world units

}  // namespace

void CameraFraming::Frame() {
  const Camera* cam = camera.Get();
  if (!cam) return;
  const float halfWidth = cam->orthographicSize * cam->Aspect();
  // Views no wider than that, give or take rounding, keep the frame at the rig.
  const float wider = halfWidth - portraitHalfWidth;
  const float x = wider > kRounding ? wider : 0.0f;
  SceneNode& node = Node();
  glm::vec3 local = node.LocalPosition();
  if (local.x == x) return;
  local.x = x;
  node.SetLocalPosition(local);
}

}  // namespace plk
