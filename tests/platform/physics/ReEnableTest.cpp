#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "platform/engine/TemplatePool.h"
#include "platform/physics/BulletPool.h"
#include "platform/physics/MeshCollider.h"
#include "tests/support/HeapCounter.h"

namespace plk {
namespace {

using test::PhysicsTestScene;

float DistanceAlongX(PhysicsTestScene& t, float fromX) {
  const auto hit = t.world.Raycast({fromX, 0, 0}, {1, 0, 0}, 20);
  return hit ? hit->distance : -1.0f;
}

// Off either way: a pooled part's node goes inactive, a spike or a zone switches its collider.
void Switch(SceneNode& node, bool wholeNode, bool on) {
  if (wholeNode)
    node.SetActive(on);
  else
    node.GetComponent<Collider>()->SetEnabled(on);
}

// Off, moved (and perhaps reshaped) while off, on again: where and as it is now.
void ExpectBackAsNow(PhysicsTestScene& t, SceneNode& box, SceneNode& quad, bool wholeNode) {
  const struct {
    const char* what;
    glm::vec3 boxAt;
    glm::vec3 boxSize;  // set while off
    float expected;     // distance from x = -5 along +x
  } cases[] = {
      {"moved while off", {2, 0, 0}, {2, 2, 2}, 6.0f},
      {"resized while off", {2, 0, 0}, {6, 2, 2}, 4.0f},
      {"back as first built", {0, 0, 0}, {2, 2, 2}, 4.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Switch(box, wholeNode, false);
    Switch(quad, wholeNode, false);
    t.Run(1);
    EXPECT_LT(DistanceAlongX(t, -5), 0.0f) << "a collider that is off is hit";
    box.SetPosition(c.boxAt);
    box.GetComponent<BoxCollider>()->SetSize(c.boxSize);
    quad.SetPosition({3, 0, 5});
    Switch(box, wholeNode, true);
    Switch(quad, wholeNode, true);
    t.Run(1);
    EXPECT_NEAR(DistanceAlongX(t, -5), c.expected, 1e-3f);
    const auto q = t.world.Raycast({-5, 0, 5}, {1, 0, 0}, 20);
    ASSERT_TRUE(q.has_value());
    EXPECT_NEAR(q->distance, 8.0f, 1e-3f);
    quad.SetPosition({0, 0, 5});
  }
}

// A course part: switched off, moved (and perhaps reshaped) while off, switched on again.
TEST(ReEnable, AColliderComesBackWhereItsNodeIsNowAndWithTheShapeItHasNow) {
  for (const bool wholeNode : {true, false}) {
    SCOPED_TRACE(wholeNode ? "node deactivated" : "collider switched off");
    PhysicsTestScene t;
    SceneNode* box = t.Box("box", {0, 0, 0}, {2, 2, 2});
    SceneNode* quad = t.Node("quad", {0, 0, 5});
    quad->AddComponent<MeshCollider>(
        std::vector<glm::vec3>{{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}},
        std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
    t.Run(1);
    ASSERT_NEAR(DistanceAlongX(t, -5), 4.0f, 1e-3f);
    ExpectBackAsNow(t, *box, *quad, wholeNode);
  }
}

// A collider switched off is no shape for a Body that arrives meanwhile; switched on, it is.
TEST(ReEnable, ABodyAddedBesideASwitchedOffColliderTakesItOnlyOnceItIsOn) {
  PhysicsTestScene t;
  t.Box("floor", {0, -1, 0}, {10, 1, 10});
  SceneNode* ball = t.Node("ball", {0, 2, 0});
  auto* shape = ball->AddComponent<SphereCollider>(0.5f);
  shape->SetEnabled(false);
  t.Run(1);
  auto* body = ball->AddComponent<Body>();
  t.Run(60);
  EXPECT_LT(ball->Position().y, -2.0f) << "a body without its shape falls through the floor";
  EXPECT_EQ(shape->AttachedBody(), nullptr);
  ball->SetPosition({0, 2, 0});
  body->SetVelocity(glm::vec3(0.0f));
  shape->SetEnabled(true);
  EXPECT_EQ(shape->AttachedBody(), body);
  t.Run(120);
  EXPECT_NEAR(ball->Position().y, 0.0f, 0.05f);
}

TEST(ReEnable, ABodyLandsOnAColliderThatWasSwitchedOffAndOnAgain) {
  PhysicsTestScene t;
  SceneNode* floor = t.Box("floor", {0, -1, 0}, {10, 1, 10});
  floor->SetActive(false);
  t.Run(1);
  floor->SetActive(true);
  SceneNode* ball = t.Ball("ball", {0, 2, 0});
  t.Run(120);
  EXPECT_NEAR(ball->Position().y, -0.5f + 0.5f, 0.05f);
}

// A body goes away asleep or kinematic (a fragment at rest, a carried part) and is set moving a
// step after it is back: it falls like one that never left.
TEST(ReEnable, ABodyParkedAtRestMovesAgainOnceBack) {
  const struct {
    const char* what;
    void (*rest)(Body&);
    void (*move)(Body&);
  } cases[] = {
      {"asleep", [](Body& b) { b.Sleep(); }, [](Body&) {}},
      {"kinematic", [](Body& b) { b.SetKinematic(true); }, [](Body& b) { b.SetKinematic(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsTestScene t;
    SceneNode* ball = t.Ball("ball", {0, 5, 0});
    Body& body = *ball->GetComponent<Body>();
    t.Run(1);
    c.rest(body);
    ball->SetActive(false);
    t.Run(1);
    ball->SetActive(true);
    t.Run(1);
    c.move(body);
    t.Run(30);
    EXPECT_LT(ball->Position().y, 4.0f) << "it hangs where it came back";
  }
}

// Parts made and switched about between two steps, as a pool's copies are at load: queries see
// each as it stands at once, and the step after finds the world as if each had come and gone
// through steps of its own.
TEST(ReEnable, PartsComingAndGoingBetweenStepsLeaveTheWorldAsTheyStand) {
  const struct {
    const char* what;
    void (*change)(PhysicsTestScene&, SceneNode&);
    bool there;  // the floor stands afterwards
  } cases[] = {
      {"left as made", [](PhysicsTestScene&, SceneNode&) {}, true},
      {"deactivated", [](PhysicsTestScene&, SceneNode& n) { n.SetActive(false); }, false},
      {"deactivated and back",
       [](PhysicsTestScene&, SceneNode& n) {
         n.SetActive(false);
         n.SetActive(true);
       },
       true},
      {"deactivated and destroyed",
       [](PhysicsTestScene& t, SceneNode& n) {
         n.SetActive(false);
         t.scene.DestroyNow(&n);
       },
       false},
      {"destroyed", [](PhysicsTestScene& t, SceneNode& n) { t.scene.DestroyNow(&n); }, false},
      {"switched off and on",
       [](PhysicsTestScene&, SceneNode& n) {
         n.GetComponent<Collider>()->SetEnabled(false);
         n.GetComponent<Collider>()->SetEnabled(true);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsTestScene t;
    SceneNode* ball = t.Ball("ball", {0, 2, 0});
    t.Run(1);
    SceneNode* floor = t.Box("floor", {0, -1, 0}, {10, 1, 10});
    c.change(t, *floor);
    EXPECT_EQ(t.world.Raycast({0, -3, 0}, {0, 1, 0}, 2.0f).has_value(), c.there);
    t.Run(120);
    if (c.there)
      EXPECT_NEAR(ball->Position().y, 0.0f, 0.05f);
    else
      EXPECT_LT(ball->Position().y, -2.0f);
  }
}

// Whatever came and went before them in the world, the parts still in it follow their nodes
// when code moves them, and the bodies still in it move their nodes; those away do neither.
TEST(ReEnable, PartsInTheWorldFollowTheirNodesWhateverCameAndWentBeforeThem) {
  // Parts 0-7 stand 3 apart along x: even ones boxes without a Body, odd ones balls.
  using Parts = std::vector<SceneNode*>;
  const auto destroy = [](PhysicsTestScene& t, Parts& p, size_t i) {
    t.scene.DestroyNow(p[i]);
    p[i] = nullptr;
  };
  const struct {
    const char* what;
    std::function<void(PhysicsTestScene&, Parts&)> history;
  } cases[] = {
      {"left as made", [](PhysicsTestScene&, Parts&) {}},
      {"the first destroyed", [&](PhysicsTestScene& t, Parts& p) { destroy(t, p, 0); }},
      {"some away and back, then one before them destroyed",
       [&](PhysicsTestScene& t, Parts& p) {
         for (int i : {1, 2, 5}) p[i]->SetActive(false);
         t.Run(1);
         for (int i : {1, 5}) p[i]->SetActive(true);
         destroy(t, p, 0);
       }},
      {"one destroyed while away, others still away",
       [&](PhysicsTestScene& t, Parts& p) {
         for (int i : {2, 3, 6}) p[i]->SetActive(false);
         t.Run(1);
         destroy(t, p, 2);
       }},
      {"a ball's Body switched off and on",
       [](PhysicsTestScene& t, Parts& p) {
         p[3]->GetComponent<Body>()->SetEnabled(false);
         t.Run(1);
         p[3]->GetComponent<Body>()->SetEnabled(true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsTestScene t;
    t.world.SetGravity(glm::vec3(0.0f));
    Parts parts;
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 at(3.0f * static_cast<float>(i), 0, 0);
      const std::string name = "part " + std::to_string(i);
      parts.push_back(i % 2 == 0 ? t.Box(name, at, glm::vec3(1)) : t.Ball(name, at));
    }
    t.Run(1);
    c.history(t, parts);
    t.Run(1);
    for (size_t i = 0; i < parts.size(); i += 2)
      if (parts[i] && parts[i]->ActiveInScene())
        parts[i]->SetPosition({3.0f * static_cast<float>(i), 4, 0});
    for (size_t i = 1; i < parts.size(); i += 2)
      if (parts[i]->ActiveInScene()) parts[i]->GetComponent<Body>()->SetVelocity({0, 0, 5});
    t.Run(10);
    for (size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(i);
      if (!parts[i]) continue;
      const bool in = parts[i]->ActiveInScene();
      const glm::vec3 from(3.0f * static_cast<float>(i), 10, 0);
      if (i % 2 == 0) {
        const auto hit = t.world.Raycast(from, {0, -1, 0}, 20);
        ASSERT_EQ(hit.has_value(), in);
        if (in) {
          EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
        }
      } else {
        EXPECT_NEAR(parts[i]->Position().z, in ? 10 * 5 * Scene::kFixedStep : 0.0f, 0.05f);
      }
    }
  }
}

// Pooled parts wait out of play far longer than Bullet takes to put a still thing to sleep;
// brought back, they touch at once, and parking them again and again takes nothing from the heap.
TEST(ReEnable, PartsParkedForLongComeBackAtOnceAndCycleWithoutTheHeap) {
  PhysicsTestScene t;
  t.world.SetGravity(glm::vec3(0.0f));
  std::vector<std::string> log;
  SceneNode* ball = t.Ball("ball", {0, 0, 0});
  ball->AddComponent<test::ContactLog>(&log, "ball");
  SceneNode* gate = t.Box("gate", {0.8f, 0, 0}, {1, 1, 1});
  SceneNode* crate = t.Ball("crate", {-0.8f, 0, 0});
  t.Run(1);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ball->SetPosition({0, 0, 0});
    ball->GetComponent<Body>()->SetVelocity(glm::vec3(0.0f));
    gate->SetActive(false);
    crate->SetActive(false);
    crate->GetComponent<Body>()->SetKinematic(round % 2 == 0);  // changed while away
    const uint64_t heap = BulletPool::HeapBlocks();
    log.clear();
    t.Run(200);
    EXPECT_EQ(test::Count(log, "ball:Begin:gate") + test::Count(log, "ball:Begin:crate"), 0);
    gate->SetActive(true);
    crate->SetActive(true);
    t.Run(1);
    EXPECT_EQ(test::Count(log, "ball:Begin:gate"), 1);
    EXPECT_EQ(test::Count(log, "ball:Begin:crate"), 1);
    if (round > 0) {
      EXPECT_EQ(BulletPool::HeapBlocks(), heap);
    }
  }
}

// A pooled copy is made at load under an inactive root, so its collider and body are built then
// and wait parked: its first hand-out reaches no heap, and from there it moves exactly as a copy
// made active would.
TEST(ReEnable, ACopyMadeInactiveComesOutWithoutTheHeapAndMovesAsOneMadeActive) {
  const Template ball{"ball", [](SceneNode& root) {
                        root.AddComponent<SphereCollider>(0.5f);
                        root.AddComponent<Body>();
                      }};
  const glm::vec3 dropAt(0.3f, 2.0f, 0.0f);
  struct Drop {
    uint64_t heap = 0;  // operator new and Bullet's pool, while the ball comes out
    glm::vec3 restsAt{0.0f};
  };
  const auto drop = [&](bool pooled) {
    PhysicsTestScene t;
    t.Box("floor", {0, -2, 0}, {10, 1, 10});
    std::optional<TemplatePool> pool;
    if (pooled) pool.emplace(t.scene, ball, 1);
    t.Run(1);
    Drop d;
    const uint64_t before = test::HeapAllocations() + BulletPool::HeapBlocks();
    SceneNode* copy = pooled ? pool->Acquire(dropAt) : nullptr;
    d.heap = test::HeapAllocations() + BulletPool::HeapBlocks() - before;
    if (!copy) copy = t.scene.Spawn(ball, dropAt);
    t.Run(120);
    d.restsAt = copy->Position();
    return d;
  };
  const Drop pooled = drop(true);
  const Drop fresh = drop(false);
  EXPECT_EQ(pooled.heap, 0u);
  EXPECT_NEAR(fresh.restsAt.y, -1.0f, 0.05f) << "the ball rests on the floor";
  EXPECT_EQ(pooled.restsAt, fresh.restsAt);
}

TEST(BulletPool, AFreedBlockIsHandedOutAgainForTheNextOfItsSize) {
  ASSERT_TRUE(BulletPool::Install());
  const size_t before = BulletPool::BlocksInUse();
  void* a = btAlignedAlloc(40, 16);
  void* b = btAlignedAlloc(40, 16);
  EXPECT_EQ(BulletPool::BlocksInUse(), before + 2);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
  btAlignedFree(a);
  const uint64_t taken = BulletPool::HeapBlocks();
  void* c = btAlignedAlloc(40, 16);
  EXPECT_EQ(c, a);
  EXPECT_EQ(BulletPool::HeapBlocks(), taken);
  // Larger than any class: straight from and back to the heap, not counted.
  void* big = btAlignedAlloc(BulletPool::kLargestClass * 2, 16);
  EXPECT_EQ(BulletPool::BlocksInUse(), before + 2);
  EXPECT_EQ(BulletPool::HeapBlocks(), taken + 1);
  btAlignedFree(big);
  btAlignedFree(b);
  btAlignedFree(c);
  EXPECT_EQ(BulletPool::BlocksInUse(), before);
}

}  // namespace
}  // namespace plk
