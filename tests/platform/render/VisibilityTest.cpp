#include <gtest/gtest.h>

#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/RenderTestSupport.h"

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
    SceneNode* n = UnheardBlock(at);
    return {n, n->AddComponent<LeftViewCounter>()};
  }
  // A block with nothing on its node listening for LeftView.
  SceneNode* UnheardBlock(glm::vec3 at) {
    SceneNode* n = s.scene.CreateNode("Block");
    n->SetPosition(at);
    n->AddComponent<MeshRenderer>(MeshFactory::UnitBox());
    return n;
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

// Whether or not anything listens on its node, a renderer gives the same answer.
TEST_P(Visibility, ARendererNoOneListensToIsSeenAsOneThatIsListenedTo) {
  auto [heard, counter] = Block({0, 0, 0});
  SceneNode* unheard = UnheardBlock({0, 0, 0});
  const Renderer* heardRenderer = heard->GetComponent<MeshRenderer>();
  const Renderer* unheardRenderer = unheard->GetComponent<MeshRenderer>();
  struct Step {
    glm::vec3 at;
    bool seen;
    int leftViews;
  };
  const Step steps[] = {
      {{0.0f, 0.0f, 0.0f}, true, 0},
      {{0.0f, -7.0f, 0.0f}, false, 1},  // the view reaches down to y = -5
      {{0.0f, -5.4f, 0.0f}, true, 1},   // still touching the bottom edge
      {{0.0f, 30.0f, 0.0f}, false, 2},
      {{1.0f, 0.0f, 0.0f}, true, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "at y = " << step.at.y << ", x = " << step.at.x);
    heard->SetPosition(step.at);
    unheard->SetPosition(step.at);
    s.Frame();
    EXPECT_EQ(heardRenderer->IsVisible(), step.seen);
    EXPECT_EQ(unheardRenderer->IsVisible(), step.seen);
    EXPECT_EQ(counter->count, step.leftViews);
  }

  // The answer is the last update's: the camera moving away counts from the next one.
  s.camera->Node().SetPosition({20.0f, 0.0f, -10.0f});
  EXPECT_TRUE(heardRenderer->IsVisible());
  EXPECT_TRUE(unheardRenderer->IsVisible());
  s.Frame();
  EXPECT_FALSE(heardRenderer->IsVisible());
  EXPECT_FALSE(unheardRenderer->IsVisible());
  EXPECT_EQ(counter->count, 3);
}

TEST_P(Visibility, AListenerAddedOrRemovedLaterHearsOnlyWhileItIsThere) {
  SceneNode* node = UnheardBlock({0, 0, 0});
  auto* renderer = node->GetComponent<MeshRenderer>();
  s.Frame();
  s.Frame();

  // Seen at the last update where it stands, so the camera turning away at the next one is heard.
  auto* counter = node->AddComponent<LeftViewCounter>();
  s.camera->Node().SetPosition({20.0f, 0.0f, -10.0f});
  s.Frame();
  EXPECT_EQ(counter->count, 1);

  s.camera->Node().SetPosition({0.0f, 0.0f, -10.0f});
  s.Frame();
  s.scene.Destroy(counter);
  s.Frame();
  auto* later = node->AddComponent<LeftViewCounter>();
  node->SetPosition({0.0f, 30.0f, 0.0f});
  s.Frame();
  EXPECT_EQ(later->count, 1);
  EXPECT_FALSE(renderer->IsVisible());

  // Switched off, it is not seen wherever it is, listened to or not.
  s.scene.Destroy(later);
  node->SetPosition({0.0f, 0.0f, 0.0f});
  s.Frame();
  ASSERT_TRUE(renderer->IsVisible());
  renderer->SetEnabled(false);
  EXPECT_FALSE(renderer->IsVisible());
  s.Frame();
  EXPECT_FALSE(renderer->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Backends, Visibility, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "Drawing" : "Headless";
                         });

}  // namespace
}  // namespace plk
