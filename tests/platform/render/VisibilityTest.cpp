#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace plk {
namespace {

struct LeftViewCounter final : Component {
  int count = 0;
  bool destroySelf = false;
  void LeftView() override {
    ++count;
    if (destroySelf) GetScene().Destroy(&Node());
  }
};

// Headless and drawing back ends must agree on what is seen.
class Visibility : public testing::TestWithParam<bool> {
 protected:
  test::PresentedScene s{{1080, 2340}, GetParam()};

  std::pair<SceneNode*, LeftViewCounter*> Block(glm::vec3 at) {
    SceneNode* n = s.scene.CreateNode("Block");
    n->SetPosition(at);
    n->AddComponent<MeshRenderer>(MeshFactory::UnitBox());
    return {n, n->AddComponent<LeftViewCounter>()};
  }
};

TEST_P(Visibility, LeftViewFiresOnceOnEachChangeFromSeenToUnseen) {
  auto [node, counter] = Block({0, 0, 0});
  auto* renderer = node->GetComponent<MeshRenderer>();
  EXPECT_FALSE(renderer->IsVisible());  // nothing is seen before the first update
  s.Frame();
  EXPECT_TRUE(renderer->IsVisible());

  node->SetPosition({0.0f, -7.0f, 0.0f});  // the view reaches down to y = -5
  s.Frame();
  EXPECT_FALSE(renderer->IsVisible());
  EXPECT_EQ(counter->count, 1);
  s.Frame();
  s.Frame();
  EXPECT_EQ(counter->count, 1);

  node->SetPosition({0.0f, -5.4f, 0.0f});  // still touching the bottom edge
  s.Frame();
  EXPECT_TRUE(renderer->IsVisible());
  EXPECT_EQ(counter->count, 1);

  // The camera moving away has the same effect as the block moving.
  s.camera->Node().SetPosition({20.0f, 0.0f, -10.0f});
  s.Frame();
  EXPECT_EQ(counter->count, 2);
}

// Bounds are kept from frame to frame; whatever changes where a renderer reaches renews them.
TEST_P(Visibility, KeptBoundsFollowAParentsMoveAndANewMesh) {
  SceneNode* parent = s.scene.CreateNode("Rig");
  auto [node, counter] = Block({0, 0, 0});
  node->SetParent(parent);
  auto* renderer = node->GetComponent<MeshRenderer>();
  s.Frame();
  ASSERT_TRUE(renderer->IsVisible());

  parent->SetPosition({0.0f, -7.0f, 0.0f});
  s.Frame();
  EXPECT_FALSE(renderer->IsVisible());
  EXPECT_EQ(counter->count, 1);

  // A box tall enough to reach back into the view from where it stands.
  renderer->SetMesh(MeshFactory::Box({1.0f, 6.0f, 1.0f}));
  s.Frame();
  EXPECT_TRUE(renderer->IsVisible());
  renderer->SetMesh(MeshFactory::UnitBox());
  s.Frame();
  EXPECT_FALSE(renderer->IsVisible());
  EXPECT_EQ(counter->count, 2);
}

TEST_P(Visibility, NeverSeenOrSwitchedOffRaisesNothing) {
  auto [outside, outsideCounter] = Block({0, 30, 0});
  auto [inside, insideCounter] = Block({0, 0, 0});
  s.Frame();
  s.Frame();
  EXPECT_EQ(outsideCounter->count, 0);

  inside->GetComponent<MeshRenderer>()->SetEnabled(false);
  s.Frame();
  EXPECT_FALSE(inside->GetComponent<MeshRenderer>()->IsVisible());
  inside->SetPosition({0, 30, 0});
  inside->GetComponent<MeshRenderer>()->SetEnabled(true);
  s.Frame();
  EXPECT_EQ(insideCounter->count, 0);
}

TEST_P(Visibility, EveryRendererLeavingInOneFrameIsToldEvenIfOneDestroysItself) {
  auto [a, countA] = Block({-1, 0, 0});
  auto [b, countB] = Block({1, 0, 0});
  SceneNode* spriteNode = s.scene.CreateNode("Sprite");
  spriteNode->AddComponent<SpriteRenderer>();
  auto* countSprite = spriteNode->AddComponent<LeftViewCounter>();
  countA->destroySelf = true;
  s.Frame();
  for (SceneNode* n : {a, b, spriteNode}) n->SetPosition({0, -50, 0});
  s.Frame();
  EXPECT_EQ(countB->count, 1);
  EXPECT_EQ(countSprite->count, 1);
  EXPECT_EQ(s.scene.FindNode("Block"), b);  // a destroyed itself at the end of the frame
}

INSTANTIATE_TEST_SUITE_P(Backends, Visibility, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "Drawing" : "Headless";
                         });

}  // namespace
}  // namespace plk
