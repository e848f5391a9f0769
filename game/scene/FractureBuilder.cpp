#include "game/scene/FractureBuilder.h"

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/course/Destructible.h"
#include "game/course/FractureMesh.h"
#include "game/course/FracturePool.h"
#include "game/course/RowBands.h"
#include "game/course/Wall.h"
#include "game/scene/CourseBuilder.h"
#include "game/scene/PieceBuilder.h"
#include "game/scene/RowBuilder.h"
#include "platform/engine/NodeName.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshFracture.h"
#include "platform/render/MeshRenderer.h"

namespace plk {
namespace {

// How one kind of part breaks.
struct BreakStyle {
  int fragments;      // pieces cut from the part's mesh
  uint64_t seed;      // of the cuts: every part of a kind breaks the same way
  float mass;         // of each fragment
  float force;        // of the blast (applied over one physics step)
  float radius;       // of the blast
  float blastHeight;  // the blast's centre above the part's centre
  size_t copies;      // broken versions made at load
};

// A burst passes a wall every 0.2 s and each broken version lives 1 s, so five are out at a time;
// eight leave room for a catch-up. A block's visible part is its top, so its blast sits 3 units
// up its 8-unit height, where the piece strikes and where the fragments show. The blasts throw
// the nearest fragments at about 12 units per second, so a broken wall opens up round the piece
// instead of hiding it, and its pieces still fade within the view.
constexpr BreakStyle kBlockBreak{.fragments = 12,
                                 .seed = 11,
                                 .mass = 2.5f,
                                 .force = 1500.0f,
                                 .radius = 4.0f,
                                 .blastHeight = 3.0f,
                                 .copies = 8};
constexpr BreakStyle kCapBreak{.fragments = 4,
                               .seed = 12,
                               .mass = 0.6f,
                               .force = 300.0f,
                               .radius = 1.0f,
                               .blastHeight = 0.0f,
                               .copies = 8};
// One box or spike stands in each gap, so they break as often as walls.
constexpr BreakStyle kRowPartBreak{.fragments = 4,
                                   .seed = 13,
                                   .mass = 0.6f,
                                   .force = 160.0f,
                                   .radius = 0.6f,
                                   .blastHeight = 0.0f,
                                   .copies = 8};

// What a broken version is built from. Kept once per process for each pieces, material and
// style, so that every load's template holds one pointer to it and its function stays off the heap.
struct BrokenRecipe {
  std::string name;
  std::shared_ptr<const std::vector<MeshFragment>> pieces;
  Material material;
  const BreakStyle* style;
};

const BrokenRecipe& SharedRecipe(std::string_view name, const MeshRenderer& look,
                                 const BreakStyle& style) {
  static std::deque<BrokenRecipe> recipes;
  auto pieces = MeshFracture::Shared(look.GetMesh(), style.fragments, style.seed);
  const Material& material = look.GetMaterial();
  for (const BrokenRecipe& r : recipes)
    if (r.name == name && r.pieces == pieces && r.style == &style &&
        r.material.color == material.color && r.material.lit == material.lit &&
        r.material.texture == material.texture && r.material.skyTint == material.skyTint)
      return r;
  return recipes.emplace_back(BrokenRecipe{std::string(name), std::move(pieces), material, &style});
}

// The broken version of a part drawn with `look`: a root at the blast's centre and the fragments
// round it, each where its piece sat in the whole part, showing its share of the part's picture.
Template BrokenVersion(std::string_view name, const MeshRenderer& look, const BreakStyle& kind) {
  const BrokenRecipe* recipe = &SharedRecipe(name, look, kind);
  return Template{recipe->name, [recipe](SceneNode& root) {
                    const BreakStyle& style = *recipe->style;
                    auto* fracture = root.AddComponent<FractureMesh>();
                    fracture->radiusToAffect = style.radius;
                    fracture->forceToApply = style.force;
                    fracture->layersToInclude = LayerBit(kFragmentLayer);
                    const glm::vec3 below(0.0f, -style.blastHeight, 0.0f);
                    for (const MeshFragment& f : *recipe->pieces) {
                      SceneNode* piece = root.GetScene().CreateNode("Fragment", &root);
                      piece->SetLayer(kFragmentLayer);
                      piece->SetLocalPosition(f.offset + below);
                      piece->AddComponent<MeshRenderer>(f.mesh, recipe->material);
                      piece->AddComponent<ConvexCollider>(f.hull);
                      piece->AddComponent<Body>(style.mass);
                    }
                  }};
}

// A pool of broken versions of `part`, cut from its own mesh and turned like it.
FracturePool& AddPool(Scene& scene, SceneNode& pools, const SceneNode& part,
                      const BreakStyle& style) {
  const MeshRenderer* look = part.GetComponent<MeshRenderer>();
  SceneNode* node = scene.CreateNode(NodeName("Broken ").Add(part.Name()).Add(" Pool"), &pools);
  auto* pool = node->AddComponent<FracturePool>();
  pool->brokenVersion = BrokenVersion(NodeName("Broken ").Add(part.Name()), *look, style);
  pool->rotation = part.Rotation();
  pool->count = style.copies;
  return *pool;
}

void MakeBreakable(SceneNode& part, FracturePool& pool, const BreakStyle& style) {
  auto* breakable = part.AddComponent<Destructible>();
  breakable->destroyedVersion = &pool;
  breakable->destroyedVersionOffset = {0.0f, style.blastHeight, 0.0f};
}

// Every part of every row under `group`; the rows of one kind are alike, so the first part is
// the model of the kind's broken version.
void MakeRowBreakable(Scene& scene, SceneNode& pools, const SceneNode& group) {
  const SceneNode::NodeList& rowNodes = group.Children();
  if (rowNodes.empty() || rowNodes.front()->Children().empty()) return;
  FracturePool& pool = AddPool(scene, pools, *rowNodes.front()->Child(0), kRowPartBreak);
  for (SceneNode* row : rowNodes)
    for (SceneNode* part : row->Children()) MakeBreakable(*part, pool, kRowPartBreak);
}

}  // namespace

void BuildBreakables(Scene& scene, const CourseRefs& course, const RowRefs& rows) {
  // Fragments are born against the piece that broke them: touching it, they would throw it off
  // its course.
  if (PhysicsWorld* world = scene.GetSystem<PhysicsWorld>())
    world->SetLayerCollision(kFragmentLayer, kPieceLayer, false);
  SceneNode* pools = scene.CreateNode("Broken Versions");
  const Wall& first = *course.walls.front();
  FracturePool& blocks = AddPool(scene, *pools, *first.wallChild, kBlockBreak);
  FracturePool& caps = AddPool(scene, *pools, *first.safeZone, kCapBreak);
  for (const Handle<Wall>& wall : course.walls) {
    MakeBreakable(*wall->wallChild, blocks, kBlockBreak);
    MakeBreakable(*wall->safeZone, caps, kCapBreak);
  }

  const std::span<const RowBand> bands = RowBands();
  for (size_t i = 0; i < bands.size(); ++i)
    if (bands[i].breaksInBurst) MakeRowBreakable(scene, *pools, *rows.kinds[i].parent);
}

}  // namespace plk
