#include "game/scene/CourseBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/course/Wall.h"
#include "game/course/WallChild.h"
#include "game/course/WallSafeZone.h"
#include "game/course/WallSpawner.h"
#include "game/course/WallSpike.h"
#include "game/player/PerfectionTester.h"
#include "game/player/PlayerDestroyer.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"

namespace plk {
namespace {

// Eight walls for a phone: with two and a bit in view and the foremost wall placed one spacing
// ahead when the rearmost is recycled, the course ahead is never seen to end, even during a camera
// catch-up. A wider view (the camera keeps its left edge near a phone's) gets as many more as its
// extra width needs, so the course fills it too; the count is the one the screen has when the
// scene loads.
constexpr int kWallCount = 8;
// One spacing from wall centre to wall centre. A tap from a wall carries the piece about 2 units
// to the right before it comes down (the piece's mass is tuned for it), so a timed tap lands on the
// next wall at the same place on its top as it left the last one.
constexpr float kWallSpacing = 2.0f;
// 1.2 wide leaves a 0.8 gap between walls: wider than the 0.6 piece, so a badly timed hop falls
// through, yet the tops are broad enough to land on without pixel aim.
constexpr float kWallWidth = 1.2f;
// Deep enough that the lit side faces make the blocks read as 3D beside the thin piece.
constexpr float kWallDepth = 1.0f;
// The block's top above the wall's root. The root travels between 12 and 9 units below the view's
// centre (0.7 and 0.4 screen heights under the bottom edge), so the top shows between 1 and 4
// units above the bottom edge, and the first piece, spawned 8.8 above the root, starts just above
// it.
constexpr float kWallTop = 8.0f;
// The rearmost wall stands 1.2 units behind the view's left edge (x = -2.31), 0.4 short of being
// recycled, so the pool starts whole: the third wall, where the first piece falls, is then at
// x = 0.5, by the view's centre, with the next wall coming into view at the right edge.
constexpr float kFirstWallX = -3.5f;
// Walls start mid-travel (the root's travel is -12 to -9), so the first rise is short.
constexpr float kStartRootY = -10.5f;
// The safe zone is the coloured cap of the block, a little wider and deeper so it reads as a
// band, flush with the top so the piece lands on the block's collider, not on a floating cap.
constexpr float kCapHeight = 0.25f;
constexpr float kCapOverhang = 0.04f;
// The block's mesh stops just under the cap's top so the two top faces never fight for depth.
constexpr float kBlockMeshHeight = kWallTop - 0.1f;
// The perfect zone: the middle half of the top, a trigger reaching 0.3 above it so the piece
// enters it before its collider meets the block; its marker is a thin bright bar on the top.
constexpr float kPerfectWidth = 2.0f * kPerfectZoneHalfWidth;
constexpr float kPerfectHeight = 0.3f;
constexpr float kPerfectMarkerHeight = 0.03f;
// A saw of four teeth across the top, low enough to read as a hazard on the wall rather than as
// part of it.
constexpr int kSpikeTeeth = 4;
constexpr float kSpikeHeight = 0.35f;
constexpr float kSpikeBase = 0.06f;
// From level 13 every fourth wall carries a spike (walls 3 and 7 of the eight, never the start
// wall): one spiked top in four is a hazard to hop over, not a wall of spikes.
constexpr bool SpikeAllowed(int index) { return index % 4 == 3; }

// The walls the main camera's view needs: as many as put the foremost one a spacing past the
// view's right edge (fewer than eight on a phone).
int WallsForView(const SceneNode& mainCamera) {
  const Camera* camera = mainCamera.GetComponent<Camera>();
  if (!camera) return kWallCount;
  const float rightEdge = mainCamera.Position().x + camera->orthographicSize * camera->Aspect();
  const float needed = (rightEdge + kWallSpacing - kFirstWallX) / kWallSpacing + 1.0f;
  return static_cast<int>(std::ceil(needed));
}

// Light blue-grey blocks against the dark background; the caps carry the theme's warm colour;
// the perfect marker is white and unlit so it stays bright in every theme; spikes are dark red.
constexpr glm::vec4 kBlockColor{0.84f, 0.87f, 0.93f, 1.0f};
constexpr glm::vec4 kCapColor{0.98f, 0.56f, 0.22f, 1.0f};
constexpr glm::vec4 kPerfectColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kSpikeColor{0.72f, 0.09f, 0.14f, 1.0f};

// The destroyer: a wide slab 2 units under the view's bottom edge (the view is 5 units high
// below its centre), riding with the camera; wide enough to cover the view during a catch-up.
constexpr float kDestroyerDrop = 7.0f;
constexpr glm::vec3 kDestroyerSize{30.0f, 1.0f, 4.0f};

// The blocks take this share of the sky's colour as they are drawn: pale in every theme, yet of
// a piece with the sky they stand in. Their own colour stays as set.
constexpr float kBlockSkyTint = 0.3f;

MeshRenderer* AddMesh(SceneNode& node, const glm::vec3& size, const glm::vec4& color,
                      bool lit = true, float skyTint = 0.0f) {
  return node.AddComponent<MeshRenderer>(MeshFactory::Box(size),
                                         Material{.color = color, .lit = lit, .skyTint = skyTint});
}

// The saw's outline in the spike's space, counter-clockwise: a thin base standing on y = 0 across
// the wall's width, then the teeth from right to left.
std::vector<glm::vec2> SpikeOutline() {
  const float half = kWallWidth * 0.5f;
  const float tooth = kWallWidth / kSpikeTeeth;
  std::vector<glm::vec2> outline{{-half, 0.0f}, {half, 0.0f}, {half, kSpikeBase}};
  for (int i = kSpikeTeeth - 1; i >= 0; --i) {
    const float left = -half + tooth * static_cast<float>(i);
    outline.push_back({left + tooth * 0.5f, kSpikeHeight});
    outline.push_back({left, kSpikeBase});
  }
  return outline;
}

Template SpikeTemplate() {
  return Template{"Wall Spike", [](SceneNode& root) {
                    static const ExtrudedSolid saw = MakeSolid(SpikeOutline(), kWallDepth);
                    root.SetLayer(kCourseLayer);
                    root.AddComponent<MeshRenderer>(saw.mesh, Material{.color = kSpikeColor});
                    root.AddComponent<MeshCollider>(saw.vertices, saw.indices)->SetTrigger(true);
                    root.AddComponent<WallSpike>()->initColor = kSpikeColor;
                  }};
}

Wall* BuildWall(Scene& scene, SceneNode& course, int index, const Template& spike) {
  SceneNode* root = scene.CreateNode("Wall " + std::to_string(index), &course);
  root->SetPosition({kFirstWallX + kWallSpacing * static_cast<float>(index), kStartRootY, 0.0f});
  Wall* wall = root->AddComponent<Wall>();

  SceneNode* block = scene.CreateNode("Block", root);
  block->SetTag("Wall");
  block->SetLayer(kCourseLayer);
  block->SetLocalPosition({0.0f, kWallTop * 0.5f, 0.0f});
  block->AddComponent<WallChild>();
  // The piece's parent clings to the block it lands on as the block's one child.
  block->ReserveChildren(1);
  block->AddComponent<BoxCollider>(glm::vec3(kWallWidth, kWallTop, kWallDepth));
  AddMesh(*block, {kWallWidth, kBlockMeshHeight, kWallDepth}, kBlockColor, true, kBlockSkyTint);

  SceneNode* cap = scene.CreateNode("Safe Zone", root);
  cap->SetLocalPosition({0.0f, kWallTop - kCapHeight * 0.5f, 0.0f});
  cap->AddComponent<WallSafeZone>();
  AddMesh(*cap, {kWallWidth + kCapOverhang, kCapHeight, kWallDepth + kCapOverhang}, kCapColor);

  SceneNode* perfect = scene.CreateNode("Perfect Zone", root);
  perfect->SetLayer(kCourseLayer);
  perfect->SetLocalPosition({0.0f, kWallTop, 0.0f});
  auto* trigger =
      perfect->AddComponent<BoxCollider>(glm::vec3(kPerfectWidth, kPerfectHeight, kWallDepth),
                                         glm::vec3(0.0f, kPerfectHeight * 0.5f, 0.0f));
  trigger->SetTrigger(true);
  const glm::vec3 markerSize{kPerfectWidth, kPerfectMarkerHeight, kWallDepth + 2.0f * kCapOverhang};
  AddMesh(*perfect, markerSize, kPerfectColor, false);
  // What the perfect rays look for: the marker bar, on its own layer. The piece's centre is still
  // above it when it enters the trigger, however fast it falls, where a ray starting inside the
  // trigger itself would find nothing.
  SceneNode* mark = scene.CreateNode("Perfect Mark", perfect);
  mark->SetLayer(kPerfectZoneLayer);
  mark->AddComponent<BoxCollider>(markerSize)->SetTrigger(true);
  // Its read-outs are the run interface's; the game scene hands them to every wall's zone.
  perfect->AddComponent<PerfectionTester>();

  wall->safeZone = cap;
  wall->wallChild = block;
  wall->perfectionTester = perfect;
  wall->wallSpikeAllowed = SpikeAllowed(index);
  wall->wallSpikeInstantiateOffset = {0.0f, kWallTop, 0.0f};
  wall->wallSpike = spike;
  wall->wallHalfSize = {kWallWidth * 0.5f, kWallTop * 0.5f};
  return wall;
}

}  // namespace

CourseRefs BuildCourse(Scene& scene, SceneNode& mainCamera) {
  CourseRefs refs;
  SceneNode* spawnerNode = scene.CreateNode("Wall Spawner");
  WallSpawner* spawner = spawnerNode->AddComponent<WallSpawner>();
  spawner->spacing = kWallSpacing;
  refs.spawner = spawner;

  SceneNode* course = scene.CreateNode("Walls");
  const Template spike = SpikeTemplate();
  refs.wallsForView = WallsForView(mainCamera);
  const int walls = std::max(kWallCount, refs.wallsForView);
  for (int i = 0; i < walls; ++i) refs.walls.push_back(BuildWall(scene, *course, i, spike));

  SceneNode* destroyer = scene.CreateNode("Destroyer", &mainCamera);
  const glm::vec3 cam = mainCamera.Position();
  destroyer->SetPosition({cam.x, cam.y - kDestroyerDrop, 0.0f});
  destroyer->AddComponent<BoxCollider>(kDestroyerSize);
  destroyer->AddComponent<PlayerDestroyer>();
  refs.destroyer = destroyer;
  return refs;
}

ExtrudedSolid MakeSolid(std::span<const glm::vec2> outline, float depth) {
  ExtrudedSolid solid{MeshFactory::Extrude(outline, depth), {}, {}};
  solid.vertices.reserve(solid.mesh->Vertices().size());
  for (const MeshVertex& v : solid.mesh->Vertices()) solid.vertices.push_back(v.position);
  solid.indices.assign(solid.mesh->Indices().begin(), solid.mesh->Indices().end());
  return solid;
}

}  // namespace plk
