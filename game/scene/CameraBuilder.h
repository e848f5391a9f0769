#pragma once
#include <glm/vec3.hpp>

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

// The scene's light comes from the upper left and from in front of the course (unit length):
// steeply enough into the view that the wall fronts stay bright, sideways enough that a wall's
// shadow crosses the gap onto the next wall's side and the piece's falls on the wall it
// approaches. A little over half the colour is kept in the shade.
constexpr glm::vec3 kLightDirection{0.45f, -0.6f, 0.66f};
constexpr float kAmbient = 0.55f;
// The share of its colour a face turned to the camera shows in that light.
constexpr float kFrontShade = kAmbient + (1.0f - kAmbient) * kLightDirection.z;

// Builds the rig and sets the scene's light and atmosphere.
CameraRefs BuildCamera(Scene& scene);

}  // namespace plk
