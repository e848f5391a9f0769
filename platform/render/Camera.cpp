/*
 * Converts between pixels, world space and clip space for an orthographic camera whose
 * orthographicSize is half the height of its view. The conversions share one camera space, with +z
 * forward, built from the node's position and rotation but not its scale. Half the width follows
 * from the aspect of the size in use, so neither side of that size may be zero.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace plk {

Camera* Camera::Main(const Scene& scene) {
  // A RenderSystem's answer is final; the scene is searched only when there is none.
  if (RenderSystem* rs = scene.GetSystem<RenderSystem>()) return rs->MainCamera();
  return scene.FindObjectOfType<Camera>();
}

glm::ivec2 Camera::ScreenSize() const {
  if (RenderSystem* rs = GetScene().GetSystem<RenderSystem>()) return rs->GetScreen().Size();
  return Screen::kDefaultSize;
}

float Camera::Aspect() const {
  const glm::ivec2 s = ScreenSize();
  return static_cast<float>(s.x) / static_cast<float>(s.y);
}

glm::vec3 Camera::ScreenToWorld(const glm::vec3& screen, glm::ivec2 size) const {
  const float halfH = orthographicSize;
  const float halfW = halfH * static_cast<float>(size.x) / static_cast<float>(size.y);
  // Pixel (0, 0) is the lower left corner: at 800 by 600 with orthographicSize 3 the half width is
  // 4, so x = 600 gives 0.5 * 4 = 2 to the right.
  const glm::vec3 local((screen.x / size.x * 2.0f - 1.0f) * halfW,
                        (screen.y / size.y * 2.0f - 1.0f) * halfH, screen.z);
  return Node().Position() + Node().Rotation() * local;
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world, glm::ivec2 size) const {
  const float halfH = orthographicSize;
  const float halfW = halfH * static_cast<float>(size.x) / static_cast<float>(size.y);
  const glm::vec3 local = glm::inverse(Node().Rotation()) * (world - Node().Position());
  return {(local.x / halfW + 1.0f) * 0.5f * size.x, (local.y / halfH + 1.0f) * 0.5f * size.y,
          local.z};
}

glm::mat4 Camera::ViewMatrix() const {
  // Camera space has +z forward; GL's eye space looks down -z, hence the flip.
  const glm::mat4 camToWorld =
      glm::translate(glm::mat4(1.0f), Node().Position()) * glm::mat4_cast(Node().Rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
}

glm::mat4 Camera::ProjectionMatrix(glm::ivec2 size) const {
  const float halfH = orthographicSize;
  const float halfW = halfH * static_cast<float>(size.x) / static_cast<float>(size.y);
  // glm::ortho measures near and far along -z, which matches the flip in ViewMatrix, so both clip
  // distances count forward from the camera.
  return glm::ortho(-halfW, halfW, -halfH, halfH, nearClip, farClip);
}

bool Camera::Sees(const Bounds& world, glm::ivec2 size) const {
  return ViewVolume(size).Sees(world);
}

Camera::Volume Camera::ViewVolume(glm::ivec2 size) const {
  // A copy of the camera's state: many boxes can be tested with one inversion of the rotation, but
  // later camera moves do not reach it.
  Volume v;
  v.halfHeight = orthographicSize;
  v.halfWidth = v.halfHeight * static_cast<float>(size.x) / static_cast<float>(size.y);
  v.toCamera = glm::mat3_cast(glm::inverse(Node().Rotation()));
  v.position = Node().Position();
  v.nearClip = nearClip;
  v.farClip = farClip;
  return v;
}

bool Camera::Volume::Sees(const Bounds& world) const {
  const glm::vec3 c = toCamera * (world.Center() - position);
  const glm::vec3 e = world.Extents();
  glm::vec3 r(0.0f);
  // Absolute values give the box's reach along each camera axis: extents of 1 turned 45 degrees
  // about z reach about 1.414 in x.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) r[row] += std::fabs(toCamera[col][row]) * e[col];
  // Touching an edge counts as seen, and a turned box just outside a corner may pass as well.
  return c.x + r.x >= -halfWidth && c.x - r.x <= halfWidth && c.y + r.y >= -halfHeight &&
         c.y - r.y <= halfHeight && c.z + r.z >= nearClip && c.z - r.z <= farClip;
}

void Camera::Enabled() {
  // Without a RenderSystem in the scene at this moment, nothing is registered.
  if (RenderSystem* rs = GetScene().GetSystem<RenderSystem>()) rs->Register(*this);
}

void Camera::Disabled() {
  if (RenderSystem* rs = GetScene().GetSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace plk
