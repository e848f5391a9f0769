/*
 * A pool builds all its copies up front, keeps them inactive and hands them out by switching them
 * on, which these tests follow through logged hooks. PoolScene builds the pool inside the scene's
 * load callback, so each load makes a fresh one. Acquire places and enables a copy, Release
 * disables it, and the Started hooks wait for the next RunFrame. Destroys requested through the
 * scene or by dropping the pool also take effect in a frame, which is why several checks run one
 * first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/TemplatePool.h"
#include "tests/platform/engine/HookProbe.h"

namespace plk {
namespace {

using test::Only;
using test::Probe;

// A fractured version in miniature: a root and two fragments, each logging its hooks under the
// copy's number.
struct PoolScene {
  // Members are destroyed in reverse order, so the pool goes before the scene it was built on, and
  // the log outlives the probes that hold its address.
  std::vector<std::string> log;
  Scene scene;
  std::unique_ptr<TemplatePool> pool;
  int copies = 0;

  // The lambda numbers copies in build order, starting at "root0". The pieces sit at (0, 1, 0) and
  // (0.5, 1, 0), and only the first carries a probe, so a copy logs two lines per hook, root
  // before piece.
  Template Broken() {
    return {"Broken", [this](SceneNode& root) {
              const std::string n = std::to_string(copies++);
              root.AddComponent<Probe>(&log, "root" + n);
              for (int i = 0; i < 2; ++i) {
                SceneNode* piece = scene.CreateNode("piece", &root);
                piece->SetLocalPosition({0.5f * static_cast<float>(i), 1.0f, 0.0f});
              }
              root.Child(0)->AddComponent<Probe>(&log, "piece" + n);
            }};
  }

  explicit PoolScene(size_t size) {
    scene.RegisterScene(0, [this, size](Scene& s) {
      // Numbering restarts with each load, so names in the log match the copies of the newest
      // pool.
      copies = 0;
      pool = std::make_unique<TemplatePool>(s, Broken(), size);
    });
    scene.LoadScene(0);
  }
};

TEST(TemplatePool, CopiesWaitInactiveAndRunTheLifecycleEachTimeTheyAreHandedOut) {
  PoolScene p(2);
  EXPECT_EQ(p.log, (std::vector<std::string>{"root0:Created", "piece0:Created", "root1:Created",
                                             "piece1:Created"}));
  EXPECT_EQ(p.pool->Size(), 2u);
  EXPECT_EQ(p.pool->ActiveCount(), 0u);
  // Waiting copies are inactive, so the search must not find their probes.
  EXPECT_EQ(p.scene.FindObjectOfType<Probe>(), nullptr);
  p.log.clear();

  const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0, 0, 1));
  SceneNode* copy = p.pool->Acquire({3, 4, 5}, turned);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(p.pool->Owns(copy));
  EXPECT_TRUE(copy->ActiveInScene());
  EXPECT_EQ(copy->Position(), glm::vec3(3, 4, 5));
  // Two unit quaternions with a dot product of 1 are the same rotation.
  EXPECT_NEAR(glm::dot(copy->Rotation(), turned), 1.0f, 1e-6f);
  // Enabled runs inside Acquire, before any frame.
  EXPECT_EQ(p.log, (std::vector<std::string>{"root0:Enabled", "piece0:Enabled"}));
  p.scene.RunFrame(0.02f);
  EXPECT_EQ(Only(p.log, ":Started"), (std::vector<std::string>{"root0:Started", "piece0:Started"}));
  p.log.clear();

  p.pool->Release(copy);
  p.pool->Release(copy);  // a second release changes nothing
  EXPECT_EQ(p.log, (std::vector<std::string>{"root0:Disabled", "piece0:Disabled"}));
  EXPECT_EQ(p.pool->ActiveCount(), 0u);
  p.log.clear();

  // The same copy again: enabled anew, but neither created nor started a second time.
  EXPECT_EQ(p.pool->Acquire({0, 0, 0}), copy);
  p.scene.RunFrame(0.02f);
  EXPECT_EQ(Only(p.log, ":Enabled"), (std::vector<std::string>{"root0:Enabled", "piece0:Enabled"}));
  EXPECT_TRUE(Only(p.log, ":Created").empty());
  EXPECT_TRUE(Only(p.log, ":Started").empty());
}

TEST(TemplatePool, AReusedCopyComesBackAsTheTemplateBuiltIt) {
  PoolScene p(1);
  SceneNode* copy = p.pool->Acquire({1, 0, 0});
  SceneNode* flying = copy->Child(1);
  // What a blast and a fade do to a fragment.
  flying->SetPosition({9, -7, 2});
  flying->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0)));
  flying->SetLocalScale(glm::vec3(0.2f));
  // This clears the child's own active flag, which switching the root back on would not restore by
  // itself.
  copy->Child(0)->SetActive(false);
  p.pool->Release(copy);

  ASSERT_EQ(p.pool->Acquire({-2, 3, 0}), copy);
  EXPECT_EQ(flying->LocalPosition(), glm::vec3(0.5f, 1.0f, 0.0f));
  // The root's new place plus the built offset: -2 + 0.5 = -1.5 and 3 + 1 = 4.
  EXPECT_EQ(flying->Position(), glm::vec3(-1.5f, 4.0f, 0.0f));
  EXPECT_EQ(flying->LocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(flying->LocalScale(), glm::vec3(1.0f));
  EXPECT_TRUE(copy->Child(0)->ActiveInScene());
}

TEST(TemplatePool, WhenEveryCopyIsOutTheOldestIsTakenBack) {
  PoolScene p(2);
  SceneNode* first = p.pool->Acquire({0, 0, 0});
  SceneNode* second = p.pool->Acquire({1, 0, 0});
  ASSERT_NE(first, second);
  p.log.clear();

  // The copy taken back passes through Disabled before Enabled, so its components see a complete
  // release between two uses.
  EXPECT_EQ(p.pool->Acquire({2, 0, 0}), first);
  EXPECT_EQ(p.log, (std::vector<std::string>{"root0:Disabled", "piece0:Disabled", "root0:Enabled",
                                             "piece0:Enabled"}));
  EXPECT_EQ(first->Position(), glm::vec3(2, 0, 0));
  EXPECT_EQ(p.pool->ActiveCount(), 2u);
  // Now the second is the oldest; a released copy is preferred to any taken back.
  EXPECT_EQ(p.pool->Acquire({3, 0, 0}), second);
  p.pool->Release(first);
  EXPECT_EQ(p.pool->Acquire({4, 0, 0}), first);
  EXPECT_TRUE(second->ActiveInScene());
}

TEST(TemplatePool, HandlesToReleasedCopiesStayValidAndSeeThemInactive) {
  PoolScene p(1);
  Handle<SceneNode> copy = p.pool->Acquire({0, 0, 0});
  Handle<Probe> probe = copy->GetComponent<Probe>();
  EXPECT_EQ(p.scene.FindObjectOfType<Probe>(), probe.Get());
  p.pool->Release(copy.Get());
  p.scene.RunFrame(0.02f);
  ASSERT_TRUE(copy);
  ASSERT_TRUE(probe);
  EXPECT_FALSE(copy->ActiveInScene());
  EXPECT_FALSE(probe->IsActiveAndEnabled());
  EXPECT_EQ(p.scene.FindObjectOfType<Probe>(), nullptr);
}

TEST(TemplatePool, CopiesDestroyedElsewhereLeaveThePoolAndALoadDestroysThemAll) {
  PoolScene p(3);
  SceneNode* doomed = p.pool->Acquire({0, 0, 0});
  p.scene.Destroy(doomed);
  // Destroy is deferred, so the pool's counts are read only after a frame has carried it out.
  p.scene.RunFrame(0.02f);
  EXPECT_EQ(p.pool->Size(), 2u);
  EXPECT_EQ(p.pool->ActiveCount(), 0u);
  Handle<SceneNode> live = p.pool->Acquire({0, 0, 0});
  ASSERT_TRUE(live);
  Handle<SceneNode> waiting = p.pool->Acquire({0, 0, 0});
  ASSERT_TRUE(waiting);
  // One copy is now out and one waits inside; the load must destroy both kinds.
  p.pool->Release(waiting.Get());

  // The reload keeps the old pool object for this test; its copies went with the old scene.
  std::unique_ptr<TemplatePool> old = std::move(p.pool);
  p.scene.LoadScene(0);
  EXPECT_FALSE(live);
  EXPECT_FALSE(waiting);
  EXPECT_EQ(old->Size(), 0u);
  EXPECT_EQ(old->Root(), nullptr);
  // With its root gone the old pool has nothing to hand out and answers null, and it accepts a
  // null release.
  EXPECT_EQ(old->Acquire({0, 0, 0}), nullptr);
  old->Release(nullptr);
  // Only the new load's pool: its root and three copies of three nodes.
  EXPECT_EQ(p.pool->Size(), 3u);
  // That makes 10 nodes; any node surviving from the first load would raise the count.
  EXPECT_EQ(p.scene.NodeCount(), 1u + 3u * 3u);
}

TEST(TemplatePool, ThePoolTakesItsCopiesWithIt) {
  PoolScene p(2);
  Handle<SceneNode> copy = p.pool->Acquire({0, 0, 0});
  p.pool.reset();
  ASSERT_TRUE(copy);  // gone with the frame's other destroys
  p.scene.RunFrame(0.02f);
  EXPECT_FALSE(copy);
  // Zero shows that the pool's own root went as well as its copies.
  EXPECT_EQ(p.scene.NodeCount(), 0u);
}

}  // namespace
}  // namespace plk
