/*
 * Turns a marker to match the main camera, then computes its offset before any placing, which uses
 * it.
 */
#include "game/camera/Follow.h"

#include "game/camera/CameraStart.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"

namespace plk {

void Follow::Started() {
  if (const Camera* cam = Camera::Main(GetScene())) Node().SetRotation(cam->Node().Rotation());
  ComputeOffset();
  if (Node().GetComponent<CameraStart>()) PlaceAtRest();
}

}  // namespace plk
