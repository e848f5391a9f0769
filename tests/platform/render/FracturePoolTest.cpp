#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/TemplatePool.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletPool.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFracture.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/HeapCounter.h"

namespace plk {
namespace {

constexpr int kFragmentLayer = 9;
constexpr int kFragments = 8;
const glm::vec3 kWallBlock(2.5f, 6.0f, 2.0f);

// operator new and what Bullet's pool takes from the heap together.
uint64_t Allocations() { return test::HeapAllocations() + BulletPool::HeapBlocks(); }

// A broken wall block: a root at the block's place and its pieces, each a body on the fragment
// layer shaped by its own hull.
Template BrokenBlock(const std::vector<MeshFragment>& pieces) {
  return {"Broken block", [&pieces](SceneNode& root) {
            for (const MeshFragment& f : pieces) {
              SceneNode* piece = root.GetScene().CreateNode("piece", &root);
              piece->SetLayer(kFragmentLayer);
              piece->SetLocalPosition(f.offset);
              piece->AddComponent<MeshRenderer>(f.mesh);
              piece->AddComponent<ConvexCollider>(f.hull);
              piece->AddComponent<Body>(0.2f);
            }
          }};
}

struct BlastScene {
  Scene scene;
  PhysicsWorld& world = scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
  std::vector<MeshFragment> pieces =
      MeshFracture::Split(*MeshFactory::Box(kWallBlock), kFragments, 5);
  TemplatePool pool{scene, BrokenBlock(pieces), 2};
  std::vector<Collider*> found;

  BlastScene() {
    found.reserve(64);
    world.SetGravity(glm::vec3(0.0f));
  }
  // The blast of a fractured version: bodies on the fragment layer near its centre, pushed away.
  size_t Blast(const glm::vec3& centre, float radius, float force) {
    world.OverlapSphere(centre, radius, LayerBit(kFragmentLayer), false, found);
    for (Collider* c : found)
      if (Body* body = c->AttachedBody()) body->AddExplosionForce(force, centre, radius);
    return found.size();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(Scene::kFixedStep);
  }
};

TEST(FracturePool, TheBlastPushesOnlyTheFragmentsApart) {
  BlastScene s;
  // Neighbours the blast must leave alone: a body on another layer and a trigger on the layer.
  SceneNode* bystander = s.scene.CreateNode("bystander");
  bystander->SetPosition({0.5f, 0.0f, 0.0f});
  bystander->AddComponent<BoxCollider>(glm::vec3(0.2f));
  Body* bystanderBody = bystander->AddComponent<Body>();
  SceneNode* zone = s.scene.CreateNode("zone");
  zone->SetLayer(kFragmentLayer);
  zone->AddComponent<BoxCollider>(glm::vec3(0.5f))->SetTrigger(true);
  zone->AddComponent<Body>()->SetKinematic(true);

  const glm::vec3 at(10.0f, 3.0f, 0.0f);
  bystander->SetPosition(at + glm::vec3(0.0f, 0.0f, -3.0f));
  zone->SetPosition(at);
  SceneNode* broken = s.pool.Acquire(at);
  s.Run(1);
  std::vector<float> before;
  for (SceneNode* piece : broken->Children()) before.push_back(glm::length(piece->Position() - at));

  EXPECT_EQ(s.Blast(at, 4.0f, 700.0f), static_cast<size_t>(kFragments));
  s.Run(5);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_GT(glm::length(broken->Child(i)->Position() - at), before[i] + 0.05f) << i;
  EXPECT_EQ(bystanderBody->Velocity(), glm::vec3(0.0f));
}

// Counts the solid contacts its node begins.
struct Touches : Component {
  int begun = 0;
  void ContactBegin(const Contact&) override { ++begun; }
};

TEST(FracturePool, AReleasedCopyIsOutOfThePhysicsAndComesBackWhereItIsPlaced) {
  BlastScene s;
  const glm::vec3 at(0.0f, 0.0f, 0.0f);
  SceneNode* broken = s.pool.Acquire(at);
  s.Run(1);
  s.pool.Release(broken);
  // A ball resting (without gravity) right among the released pieces meets none of them, and no
  // query sees them.
  SceneNode* ball = s.scene.CreateNode("ball");
  ball->AddComponent<SphereCollider>(0.3f);
  ball->AddComponent<Body>();
  Touches* touches = ball->AddComponent<Touches>();
  s.Run(2);
  EXPECT_EQ(s.Blast(at, 4.0f, 700.0f), 0u);
  EXPECT_FALSE(s.world.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, LayerBit(kFragmentLayer)));
  EXPECT_EQ(touches->begun, 0);

  // Handed out again at the very same place, the pieces meet the still ball at once.
  s.pool.Acquire(at);
  s.Run(1);
  EXPECT_GT(touches->begun, 0);
  EXPECT_EQ(s.Blast(at, 4.0f, 700.0f), static_cast<size_t>(kFragments));
}

TEST(FracturePool, BreakingAgainWithPooledFragmentsAllocatesNothing) {
  BlastScene s;
  auto breakOnce = [&s](const glm::vec3& at) {
    SceneNode* broken = s.pool.Acquire(at);
    s.Run(1);
    s.Blast(at, 4.0f, 700.0f);
    s.Run(10);
    s.pool.Release(broken);
    s.Run(1);
  };
  // The first breaks grow every list, pool and pair cache to its size.
  for (int i = 0; i < 4; ++i) breakOnce({4.0f * static_cast<float>(i), 0.0f, 0.0f});
  const uint64_t before = Allocations();
  for (int i = 4; i < 12; ++i) breakOnce({4.0f * static_cast<float>(i), 0.0f, 0.0f});
  EXPECT_EQ(Allocations() - before, 0u);
}

}  // namespace
}  // namespace plk
