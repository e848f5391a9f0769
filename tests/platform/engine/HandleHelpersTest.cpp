/*
 * Checks that a bound call and a SetActive made through handles work while the target lives and do
 * nothing after it is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"
#include "tests/support/HeapCounter.h"

namespace plk {
namespace {

struct Counter final : Component {
  int calls = 0;
  void Count() { ++calls; }
};

// What buttons, completions and panels keep: a call or a show that outlives its target safely.
TEST(HandleHelpers, BindAndSetActiveDoNothingOnceTheirTargetIsGone) {
  Scene scene;
  SceneNode* node = scene.CreateNode("panel");
  Counter* counter = node->AddComponent<Counter>();
  const Handle<SceneNode> panel = node;

  const uint64_t before = test::HeapAllocations();
  // The std::function can hold the small callable in place, so making the binding needs no heap.
  const std::function<void()> count = Bind<&Counter::Count>(Handle<Counter>(counter));
  EXPECT_EQ(test::HeapAllocations(), before) << "the binding holds the handle alone";
  count();
  EXPECT_EQ(counter->calls, 1);
  SetActive(panel, false);
  EXPECT_FALSE(node->ActiveSelf());

  // The raw node and counter pointers dangle from here on; only the handles may be used.
  scene.DestroyNow(node);
  count();
  SetActive(panel, true);
  EXPECT_FALSE(panel);
}

}  // namespace
}  // namespace plk
