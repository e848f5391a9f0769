/*
 * Keeps a canvas as a plane in front of an orthographic camera, scaled so that its height spans
 * the view. Place compares the current inputs with those of the last placement and returns when
 * nothing changed; otherwise it works out the scale, lays out the anchors if the canvas size
 * changed, then writes the node's transform. Enabling registers the canvas with the UiSystem and
 * places it at once.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiSystem.h"

namespace plk {

Camera* Canvas::GetCamera() const {
  if (Camera* c = camera.Get()) return c;
  return Camera::Main(GetScene());
}

glm::ivec2 Canvas::ScreenSize() const {
  if (RenderSystem* rs = GetScene().GetSystem<RenderSystem>()) return rs->GetScreen().Size();
  return Screen::kDefaultSize;
}

float Canvas::ScaleFactor() const { return ScaleFactor(ScreenSize()); }

// Blends the two ratios as logarithms, so that doubling one and halving the other cancel out at a
// match of 0.5. With a 1000x2000 reference, a 2000x2000 screen gives logs 1 and 0: match 0 yields
// 2, match 0.5 about 1.41, and fitInside takes the smaller, 1.
float Canvas::ScaleFactor(glm::ivec2 screenSize) const {
  const glm::vec2 screen(screenSize);
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  if (fitInside) return std::exp2(std::min(logW, logH));
  return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

glm::vec2 Canvas::Size() const { return glm::vec2(ScreenSize()) / ScaleFactor(); }

void Canvas::ApplyAnchors(glm::vec2 size) {
  anchoredSize_ = size;
  anchors_.clear();
  // Hidden panels too, so they are in place when they show.
  Node().GetComponentsInChildren(anchors_, true);
  for (UiAnchor* a : anchors_) a->Apply(size);
}

void Canvas::Place() { Place(Camera::Main(GetScene()), ScreenSize()); }

void Canvas::Place(Camera* mainCamera, glm::ivec2 screen) {
  const Camera* cam = camera.Get();
  if (!cam) cam = mainCamera;
  // With no camera placed_ stays as it was, so a later call tries again.
  if (!cam) return;
  Placement inputs{.camera = cam,
                   .cameraStamp = cam->Node().TransformStamp(),
                   .ownStamp = Node().TransformStamp(),
                   .screen = screen,
                   .orthographicSize = cam->orthographicSize,
                   .referenceResolution = referenceResolution,
                   .matchWidthOrHeight = matchWidthOrHeight,
                   .planeDistance = planeDistance,
                   .fitInside = fitInside};
  if (inputs == placed_) return;
  // The scale needs a log and a power; while the camera alone moves it stays what it was.
  const bool sameScale =
      screen == placed_.screen && referenceResolution == placed_.referenceResolution &&
      matchWidthOrHeight == placed_.matchWidthOrHeight && fitInside == placed_.fitInside;
  const float scale = sameScale ? placedScale_ : ScaleFactor(screen);
  if (const glm::vec2 size = glm::vec2(screen) / scale; size != anchoredSize_) ApplyAnchors(size);
  // The orthographic size is half the view's height in world units. With size 5, a screen 2000
  // high and scale 2, a canvas unit is 0.01 world units, and the canvas's 1000 units span the
  // view's 10.
  const float worldPerUnit = scale * 2.0f * cam->orthographicSize / screen.y;
  const glm::vec3 pos = cam->Node().Position() + cam->Node().Forward() * planeDistance;
  const glm::quat rot = cam->Node().Rotation();
  SceneNode& n = Node();
  // Unchanged placements are not rewritten, so the node's transform stamp stays put.
  if (n.Position() != pos) n.SetPosition(pos);
  if (n.Rotation() != rot) n.SetRotation(rot);
  if (n.LocalScale() != glm::vec3(worldPerUnit)) n.SetLocalScale(glm::vec3(worldPerUnit));
  // Its own writes are part of the placement; anything else that moves the node places it again.
  inputs.ownStamp = n.TransformStamp();
  // Stored after the writes, so the next call with the same inputs returns early.
  placed_ = inputs;
  placedScale_ = scale;
}

void Canvas::Enabled() {
  if (UiSystem* ui = GetScene().GetSystem<UiSystem>()) ui->Register(*this);
  Place();
}

void Canvas::Disabled() {
  if (UiSystem* ui = GetScene().GetSystem<UiSystem>()) ui->Unregister(*this);
}

}  // namespace plk
