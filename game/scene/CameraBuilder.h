#pragma once
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class Camera;
class CameraMover;
class Scene;

// The scrolling rig: an orthographic main camera carried by the CameraMover, and the three
// markers that follow the camera (near, far, and the rear marker the course recycles against).
struct CameraRefs {
  Handle<SceneNode> rig;  // carries CameraMover; moves right at the scrolling speed
  Handle<CameraMover> mover;
  Handle<SceneNode> mainCamera;  // child of the rig; the catch-up tween moves it ahead
  Handle<Camera> camera;
  Handle<SceneNode> nearMarker;  // CameraEnd
  Handle<SceneNode> farMarker;   // CameraFarEnd
  Handle<SceneNode> rearMarker;  // Follow + CameraStart
};

CameraRefs BuildCamera(Scene& scene);

}  // namespace plk
