#pragma once
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class Scene;
class Wall;
class WallSpawner;

// Physics layer of the course's solid parts and zones; the piece's rays test it.
constexpr int kCourseLayer = 8;

// The course: the walls with their pool, and the destroyer under the view.
struct CourseRefs {
  Handle<WallSpawner> spawner;
  std::vector<Handle<Wall>> walls;  // in the order built, rear to front
  Handle<SceneNode> destroyer;      // child of the main camera, below the view
};

// `mainCamera` carries the destroyer, so it stays under the view however the camera moves.
CourseRefs BuildCourse(Scene& scene, SceneNode& mainCamera);

}  // namespace plk
