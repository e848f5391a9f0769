#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "game/course/FractureMesh.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"

namespace plk {
namespace {

constexpr int kFragmentLayer = 9;
constexpr int kOtherLayer = 3;
const glm::vec3 kAt(4.0f, 2.0f, 0.0f);
const glm::vec4 kOwnColor(0.2f, 0.3f, 0.4f, 1.0f);
const glm::vec4 kPartColor(0.9f, 0.5f, 0.1f, 1.0f);

// A fractured version spawned on its own (no pool), as a broken part's is: a root with a mesh of
// its own, four fragments on the fragment layer around it, and beside them, within the blast, a
// body on another layer and a trigger on the fragment layer. No gravity, so only the blast moves
// anything.
struct Broken {
  Scene scene;
  PhysicsWorld& world = scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
  Handle<FractureMesh> fracture;
  std::vector<Handle<SceneNode>> fragments;
  Handle<SceneNode> otherLayer, trigger;

  explicit Broken(const glm::vec3& offset) {
    world.SetGravity(glm::vec3(0.0f));
    SceneNode* root = scene.CreateNode("Broken part");
    root->SetPosition(kAt);
    root->AddComponent<MeshRenderer>(MeshFactory::Box(glm::vec3(0.1f)),
                                     Material{.color = kOwnColor});
    FractureMesh* f = root->AddComponent<FractureMesh>();
    f->radiusToAffect = 1.0f;
    f->forceApplyOffset = offset;
    f->layersToInclude = LayerBit(kFragmentLayer);
    fracture = f;
    for (const glm::vec3 d : {glm::vec3(0.3f, 0, 0), glm::vec3(-0.3f, 0, 0), glm::vec3(0, 0.3f, 0),
                              glm::vec3(0, -0.3f, 0)})
      fragments.push_back(Part("fragment", d, kFragmentLayer));
    otherLayer = Part("other layer", {0.0f, 0.0f, 0.4f}, kOtherLayer);
    trigger = Part("trigger", {0.0f, 0.0f, -0.4f}, kFragmentLayer);
    trigger->GetComponent<BoxCollider>()->SetTrigger(true);
    scene.RunFrame(Scene::kFixedStep);
  }

  SceneNode* Part(const char* name, const glm::vec3& at, int layer) {
    SceneNode* part = scene.CreateNode(name, &fracture->Node());
    part->SetLayer(layer);
    part->SetLocalPosition(at);
    part->AddComponent<MeshRenderer>(MeshFactory::Box(glm::vec3(0.2f)),
                                     Material{.color = glm::vec4(1.0f)});
    part->AddComponent<BoxCollider>(glm::vec3(0.2f));
    part->AddComponent<Body>(0.2f);
    return part;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / Scene::kFixedStep + 0.5f); ++i)
      scene.RunFrame(Scene::kFixedStep);
  }
  static glm::vec4 Color(const SceneNode& node) {
    return node.GetComponent<MeshRenderer>()->GetColor();
  }
};

// The blast searches around the position plus the offset, on the included layers only, and
// pushes what it finds with a body away from the position itself; triggers are left out.
TEST(FractureMesh, TheBlastPushesOnlyBodiesOnItsLayersFoundAroundItsOffsetCentre) {
  const struct {
    glm::vec3 offset;
    bool fragmentsPushed;
  } cases[] = {{glm::vec3(0.0f), true}, {{0.0f, 0.5f, 0.0f}, true}, {{0.0f, 5.0f, 0.0f}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset.y);
    Broken b(c.offset);
    std::vector<glm::vec3> outward;
    for (const Handle<SceneNode>& f : b.fragments)
      outward.push_back(glm::normalize(f->Position() - kAt));
    b.fracture->FractureExplosion();
    b.Run(0.1f);
    for (size_t i = 0; i < b.fragments.size(); ++i) {
      const glm::vec3 v = b.fragments[i]->GetComponent<Body>()->Velocity();
      if (c.fragmentsPushed)
        EXPECT_GT(glm::dot(glm::normalize(v), outward[i]), 0.9f) << "fragment " << i;
      else
        EXPECT_EQ(v, glm::vec3(0.0f)) << "fragment " << i;
    }
    EXPECT_EQ(b.otherLayer->GetComponent<Body>()->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(b.trigger->GetComponent<Body>()->Velocity(), glm::vec3(0.0f));
  }
}

// The broken part's colour goes to every fragment, not to the root; then the root and every
// fragment fade out together over a second, each keeping its own colour, and the whole goes.
TEST(FractureMesh, FragmentsTakeThePartsColourThenAllFadeOutInASecondAndTheWholeGoes) {
  Broken b(glm::vec3(0.0f));
  b.fracture->CopyColors(kPartColor);
  EXPECT_EQ(Broken::Color(b.fracture->Node()), kOwnColor);
  for (const Handle<SceneNode>& f : b.fragments) EXPECT_EQ(Broken::Color(*f), kPartColor);

  b.fracture->FractureExplosion();
  b.Run(0.5f);
  const glm::vec4 own = Broken::Color(b.fracture->Node());
  EXPECT_EQ(glm::vec3(own), glm::vec3(kOwnColor));
  EXPECT_GT(own.a, 0.0f);
  EXPECT_LT(own.a, 1.0f);
  for (const Handle<SceneNode>& f : b.fragments) {
    const glm::vec4 c = Broken::Color(*f);
    EXPECT_EQ(glm::vec3(c), glm::vec3(kPartColor));
    EXPECT_EQ(c.a, own.a);
  }
  b.Run(0.45f);
  ASSERT_TRUE(b.fracture);
  b.Run(0.1f);
  EXPECT_FALSE(b.fracture);
  for (const Handle<SceneNode>& f : b.fragments) EXPECT_FALSE(f);
}

}  // namespace
}  // namespace plk
