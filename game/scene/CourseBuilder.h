#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/SceneMemory.h"
#include "platform/engine/SceneNode.h"
#include "platform/render/Mesh.h"

namespace plk {

class Scene;
class Wall;
class WallSpawner;

// Physics layer of the course's solid parts and spikes; the piece's landing rays test it.
constexpr int kCourseLayer = 8;
// Physics layer of the walls' perfect-zone marks alone: the piece's perfect rays test only it, so a
// ray that misses the mark never counts by finding the wall's block under it.
constexpr int kPerfectZoneLayer = 11;

// A landing is perfect when the piece comes down with its centre within this distance of the
// middle of a wall's top. The top is 1.2 wide and a landing clings with the centre up to 0.8 either
// side of the middle; a band of 0.08 each way is a fifth of the room a good landing has (the
// centre at least 0.2 inside the edges), so a perfect hit takes a well-timed tap and is paid as
// the reward it is: the built-in bot, which aims for the middle, lands one in five or six.
constexpr float kPerfectBand = 0.08f;
// The perfect zone is as wide as the piece (0.6): its marker shows what the piece must cover.
constexpr float kPerfectZoneHalfWidth = 0.3f;

// An outline extruded over a depth, with its corners and triangles as a MeshCollider takes them:
// spikes' solids, made once per process and shared by every load's spikes.
struct ExtrudedSolid {
  std::shared_ptr<const Mesh> mesh;
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
};
ExtrudedSolid MakeSolid(std::span<const glm::vec2> outline, float depth);

// The course: the walls with their pool, and the destroyer under the view.
struct CourseRefs {
  Handle<WallSpawner> spawner;
  SceneVector<Handle<Wall>> walls;  // in the order built, rear to front
  // The walls the view needs to be filled as far as a spacing past its far edge; a phone's needs
  // fewer than the eight built at the least.
  int wallsForView = 0;
  Handle<SceneNode> destroyer;  // child of the main camera, below the view
};

// `mainCamera` carries the destroyer, so it stays under the view however the camera moves.
CourseRefs BuildCourse(Scene& scene, SceneNode& mainCamera);

}  // namespace plk
