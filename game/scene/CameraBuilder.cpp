#include "game/scene/CameraBuilder.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "game/camera/CameraEnd.h"
#include "game/camera/CameraFarEnd.h"
#include "game/camera/CameraFraming.h"
#include "game/camera/CameraMover.h"
#include "game/camera/CameraShake.h"
#include "game/camera/CameraStart.h"
#include "game/camera/Follow.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace plk {
namespace {

// Half the view's height in world units. The course is sized around it: 10 units of height
// show the walls' tops (which travel between 1 and 4 units above the bottom edge) and a hop of
// about 4 units above them with room to spare, and on a 1080 x 2340 portrait screen the view is
// 4.6 units wide, so the wall the piece stands on and the next one are in sight.
constexpr float kOrthographicSize = 5.0f;
// The course's rear is laid out for phone views (the rearmost wall stands at x = -3.5): views up
// to 6.6 units wide (a 2:3 screen) keep the camera centred; a wider one keeps its left edge 3.3
// units behind the rig and shows more of the course ahead (the course builds walls enough for it).
constexpr float kFramedHalfWidth = 3.3f;
// The camera stands back along -z looking at the course plane z = 0; orthographic, so the distance
// only has to clear the near plane and the walls' depth.
constexpr float kCameraDistance = 10.0f;
// The camera looks down on the course by a few degrees so the walls' tops and the rows read as
// blocks rather than flat cut-outs; raised by distance x tan(pitch) so the view's centre stays on
// the camera's own height in the course plane, as the markers expect.
constexpr float kPitchDegrees = 7.0f;
// It also looks a little to the right, the way the course runs, so the lit left faces of the
// blocks and the piece's rim show beside their fronts. Not offset like the pitch: the view's
// centre lies 10 x tan(6 degrees), about 1.05 units, ahead of the camera, so the piece rides left
// of the middle with more of the course ahead in view, and the rear marker, at the camera's left
// edge, lies that much further off screen.
constexpr float kYawDegrees = 6.0f;
// A dusky blue behind the course: the light walls and the bright piece read against it.
constexpr glm::vec4 kBackground{0.13f, 0.16f, 0.27f, 1.0f};
// The sky: the background at the bottom, lifted toward white at the top, so each theme's colour
// reads as a sky with a horizon below the course. Fog takes the course ahead (deeper in the
// view: the yawed camera sees the right-hand course further off) and the walls' far edges a
// little way toward the sky behind them. The walls stand on a ground below the view, which
// darkens their feet over the bottom tenth of the view. Shadows fall within the walls' depth.
constexpr Atmosphere kAtmosphere{.skyLift = 0.35f,
                                 .fogNear = 9.6f,
                                 .fogFar = 12.5f,
                                 .fogMax = 0.35f,
                                 .contactHeight = 0.12f,
                                 .contactShade = 0.55f,
                                 .shadows = true,
                                 .shadowNear = 8.5f,
                                 .shadowFar = 11.5f};
// The shakes: a jolt of a tenth of a unit (about 23 pixels at 1080 x 2340) at a death, a nudge a
// third of that at each part a burst smashes, both gone within a fifth of a second (a dozen
// frames), so they punctuate the moment without blurring the course.
constexpr float kDeathShake = 0.1f;
constexpr float kHitShake = 0.035f;
constexpr float kShakeTime = 0.2f;
// The markers track the camera closely: a lagging near marker would let the catch-up run on too
// far, a lagging rear marker would recycle walls late. 0.1 s is fast yet still smooth when the
// screen shape changes.
constexpr float kMarkerFollowTime = 0.1f;

template <class Marker>
SceneNode* AddMarker(Scene& scene, const char* name, SceneNode& camera) {
  SceneNode* node = scene.CreateNode(name);
  auto* marker = node->AddComponent<Marker>();
  marker->target = &camera;
  // The markers ride in the course plane, level with the camera.
  marker->offset = glm::vec3(0.0f, 0.0f, kCameraDistance);
  marker->timeToFollow = kMarkerFollowTime;
  node->SetPosition(camera.Position() + marker->offset);
  return node;
}

}  // namespace

CameraRefs BuildCamera(Scene& scene) {
  CameraRefs refs;
  SceneNode* rig = scene.CreateNode("Camera Rig");
  refs.rig = rig;
  // The default scroll, 0.2 rising toward 0.4 units per second over the first minutes, takes 6 to
  // 12 s to carry a wall across the 4.6-unit view: a hop takes about 1.7 s, so the player has time
  // to wait for a good moment, yet cannot stand still for long.
  refs.mover = rig->AddComponent<CameraMover>();

  // The frame between them widens the view's reach ahead on wide screens.
  SceneNode* frame = scene.CreateNode("Camera Frame", rig);
  SceneNode* camNode = scene.CreateNode("Main Camera", frame);
  camNode->SetTag("MainCamera");
  camNode->SetLocalPosition(
      glm::vec3(0.0f, kCameraDistance * std::tan(glm::radians(kPitchDegrees)), -kCameraDistance));
  camNode->SetLocalEulerAngles(glm::vec3(kPitchDegrees, kYawDegrees, 0.0f));
  Camera* camera = camNode->AddComponent<Camera>();
  camera->orthographicSize = kOrthographicSize;
  camera->backgroundColor = kBackground;
  if (RenderSystem* render = scene.GetSystem<RenderSystem>()) {
    render->SetLight(kLightDirection, kAmbient);
    render->SetAtmosphere(kAtmosphere);
  }
  auto* shake = camNode->AddComponent<CameraShake>();
  shake->deathAmplitude = kDeathShake;
  shake->hitAmplitude = kHitShake;
  shake->duration = kShakeTime;
  refs.mainCamera = camNode;
  refs.camera = camera;
  // Framed before the markers are placed from the camera, so they start at rest.
  CameraFraming* framing = frame->AddComponent<CameraFraming>();
  framing->portraitHalfWidth = kFramedHalfWidth;
  framing->camera = camera;
  framing->Frame();

  refs.nearMarker = AddMarker<CameraEnd>(scene, "Camera End", *camNode);
  refs.farMarker = AddMarker<CameraFarEnd>(scene, "Camera Far End", *camNode);
  SceneNode* rear = AddMarker<Follow>(scene, "Camera Start", *camNode);
  rear->AddComponent<CameraStart>();
  refs.rearMarker = rear;
  return refs;
}

}  // namespace plk
