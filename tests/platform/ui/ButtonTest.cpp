#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "tests/support/RenderTestSupport.h"

namespace plk {
namespace {

TEST(Button, ClearingRemovesOnlyRunTimeListeners) {
  test::PresentedScene s;
  auto* b = s.scene.CreateNode("Play")->AddComponent<Button>();
  std::string calls;
  b->AddSceneBinding([&] { calls += "S1 "; });
  b->AddListener([&] { calls += "L1 "; });
  b->AddSceneBinding([&] { calls += "S2 "; });
  b->AddListener([&] { calls += "L2 "; });
  b->Click();
  EXPECT_EQ(calls, "S1 S2 L1 L2 ");  // the scene's first, each list in order

  b->RemoveAllListeners();
  EXPECT_EQ(b->SceneBindingCount(), 2u);
  EXPECT_EQ(b->ListenerCount(), 0u);
  calls.clear();
  b->Click();
  EXPECT_EQ(calls, "S1 S2 ");

  // A listener rebinding the button mid-click: the new binding counts from the next click.
  b->AddListener([&] {
    calls += "clear ";
    b->RemoveAllListeners();
    b->AddListener([&] { calls += "new "; });
  });
  calls.clear();
  b->Click();
  b->Click();
  EXPECT_EQ(calls, "S1 S2 clear S1 S2 new ");
}

TEST(Button, AClickInsideAClickSeesTheClearedListenersGone) {
  test::PresentedScene s;
  auto* b = s.scene.CreateNode("Play")->AddComponent<Button>();
  std::string calls;
  bool nested = false;
  b->AddListener([&] {
    calls += "outer ";
    if (nested) return;
    nested = true;
    b->RemoveAllListeners();
    EXPECT_EQ(b->ListenerCount(), 0u);
    b->AddListener([&] { calls += "new "; });
    b->Click();  // a new click: the cleared listeners are gone, the added one runs
  });
  b->AddListener([&] { calls += "second "; });
  b->Click();
  EXPECT_EQ(calls, "outer new second ");  // the outer click ends with the list it started with
  EXPECT_EQ(b->ListenerCount(), 1u);
  calls.clear();
  b->Click();
  EXPECT_EQ(calls, "new ");
}

TEST(Button, ABindingThatDestroysItsButtonEndsTheClick) {
  test::PresentedScene s;
  SceneNode* node = s.scene.CreateNode("Restart");
  auto* b = node->AddComponent<Button>();
  int after = 0;
  b->AddSceneBinding([&] { s.scene.DestroyNow(node); });
  b->AddListener([&] { ++after; });
  b->Click();
  EXPECT_EQ(after, 0);
  EXPECT_EQ(s.scene.FindNode("Restart"), nullptr);
}

}  // namespace
}  // namespace plk
