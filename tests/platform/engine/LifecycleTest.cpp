/*
 * Checks the order in which a Scene calls its components back, the moment destroyed nodes go, and
 * how a node's world placement follows its ancestors. Tests that care about order hand Probe
 * components a shared log, drive the scene with LoadScene and RunFrame, and compare the log with
 * the exact sequence expected. The log is declared ahead of the scene because probes write to it
 * through a pointer. A load or a plain Destroy requested during a frame takes effect once that
 * frame's callbacks are over, so state is looked at both inside the frame and after it. The
 * transform tests run no frames and read placements right after each change.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Scene.h"
#include "tests/platform/engine/HookProbe.h"

namespace plk {
namespace {

using test::Only;
using test::Probe;

TEST(Lifecycle, CreatedForAllBeforeAnyStartedAndStartedBeforeEveryFrame) {
  std::vector<std::string> log;
  Scene scene;
  scene.RegisterScene(0, [&](Scene& s) {
    SceneNode* a = s.CreateNode("a");
    a->AddComponent<Probe>(&log, "a");
    SceneNode* b = s.CreateNode("b", a);
    b->AddComponent<Probe>(&log, "b");
  });
  // Called outside a frame, the load runs the builder at once, so the log can be compared on the
  // very next line.
  scene.LoadScene(0);
  // Created for the whole tree, then Enabled, nothing else before the first frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Created", "b:Created", "a:Enabled", "b:Enabled"}));
  log.clear();
  // One kind of callback goes through the whole tree before the next kind begins: both Started,
  // then both EveryFrame, then both AfterFrame, the parent ahead of its child each time.
  scene.RunFrame(1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Started", "b:Started", "a:EveryFrame", "b:EveryFrame",
                                           "a:AfterFrame", "b:AfterFrame"}));
  log.clear();
  scene.RunFrame(1.0f / 60);
  EXPECT_TRUE(Only(log, ":Started").empty());
}

TEST(Lifecycle, InactiveAtLoadStartsWhenFirstActivatedAndEnableDisableFollowActivation) {
  std::vector<std::string> log;
  Scene scene;
  SceneNode* parent = nullptr;
  SceneNode* child = nullptr;
  scene.RegisterScene(0, [&](Scene& s) {
    parent = s.CreateNode("panel");
    // Switched off before the child exists, so the Probe is added under a parent that is already
    // inactive. It still gets Created, but Enabled is held back.
    parent->SetActive(false);
    child = s.CreateNode("button", parent);
    child->AddComponent<Probe>(&log, "c");
  });
  scene.LoadScene(0);
  EXPECT_EQ(log, (std::vector<std::string>{"c:Created"}));
  // ActiveInScene takes the ancestors into account while ActiveSelf reads the node's own switch,
  // which nobody has touched on the button.
  EXPECT_FALSE(child->ActiveInScene());
  EXPECT_TRUE(child->ActiveSelf());
  scene.RunFrame(0.016f);
  EXPECT_TRUE(Only(log, ":Started").empty());

  parent->SetActive(true);
  // Enabled arrives inside the SetActive call, with no frame run in between. Started waits for the
  // next RunFrame and shares that frame with the first EveryFrame.
  EXPECT_EQ(log.back(), "c:Enabled");
  scene.RunFrame(0.016f);
  EXPECT_EQ(Only(log, ":Started").size(), 1u);
  EXPECT_EQ(Only(log, ":EveryFrame").size(), 1u);

  parent->SetActive(false);
  EXPECT_EQ(log.back(), "c:Disabled");
  parent->SetActive(true);
  scene.RunFrame(0.016f);
  EXPECT_EQ(Only(log, ":Started").size(), 1u) << "Started runs once only";
  EXPECT_EQ(Only(log, ":Enabled").size(), 2u);

  child->GetComponent<Probe>()->SetEnabled(false);
  EXPECT_EQ(log.back(), "c:Disabled");
  // Two by now: one from the frame after the first activation and one from the frame after the
  // second. The count must stand still through the next frame.
  const size_t frames = Only(log, ":EveryFrame").size();
  scene.RunFrame(0.016f);
  EXPECT_EQ(Only(log, ":EveryFrame").size(), frames) << "a disabled component gets no EveryFrame";
}

TEST(Lifecycle, HandlesReadAbsentAfterDestroyAtTheEndOfTheFrame) {
  std::vector<std::string> log;  // outlives the scene, whose teardown still logs
  Scene scene;
  scene.RegisterScene(0, [](Scene&) {});
  scene.LoadScene(0);
  // Created straight on the scene after the load, not by the builder, so the nodes are live before
  // the first frame runs.
  SceneNode* n = scene.CreateNode("piece");
  Handle<Probe> probe = n->AddComponent<Probe>(&log, "p");
  Handle<SceneNode> node = n;
  SceneNode* child = scene.CreateNode("child", n);
  // The raw child pointer cannot be asked whether its node still exists, so the handle is what the
  // test reads after the destruction.
  Handle<SceneNode> childHandle = child;

  struct Killer : Component {
    Handle<SceneNode> target;
    bool sawAlive = false;
    void EveryFrame() override {
      // Once the target has gone its handle reads false, so a further frame would do nothing here.
      if (!target) return;
      GetScene().Destroy(target.Get());
      sawAlive = static_cast<bool>(target);  // still there until the frame ends
    }
  };
  // The killer sits on a node of its own, outside the destroyed tree, which is why this raw
  // pointer can still be read after the frame.
  auto* killer = scene.CreateNode("killer")->AddComponent<Killer>();
  killer->target = node;
  scene.RunFrame(0.016f);
  EXPECT_TRUE(killer->sawAlive);
  EXPECT_FALSE(node);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(childHandle) << "children go with their parent";
  // Destroying a node with an enabled component sends Disabled first, and it is the last thing the
  // probe logs.
  EXPECT_EQ(log.back(), "p:Disabled");
}

TEST(Lifecycle, DestroyAfterDelayCountsScaledTimeAndDestroyNowIsImmediate) {
  Scene scene;
  scene.RegisterScene(0, [](Scene&) {});
  scene.LoadScene(0);
  Handle<SceneNode> later = scene.CreateNode("later");
  // Traced in scaled time: four frames of 0.02 make 0.08, short of 0.1, so the node lives. Twenty
  // frames at scale 0 add nothing. The fifth scaled frame reaches 0.1 and the node goes.
  scene.Destroy(later.Get(), 0.1f);
  for (int i = 0; i < 4; ++i) scene.RunFrame(0.02f);
  EXPECT_TRUE(later);
  scene.Clock().SetTimeScale(0.0f);
  for (int i = 0; i < 20; ++i) scene.RunFrame(0.02f);
  EXPECT_TRUE(later) << "a time scale of 0 holds the delay";
  scene.Clock().SetTimeScale(1.0f);
  scene.RunFrame(0.02f);
  EXPECT_FALSE(later);

  Handle<SceneNode> now = scene.CreateNode("now");
  // No frame is run after this call, so the handle must read absent as soon as it returns.
  scene.DestroyNow(now.Get());
  EXPECT_FALSE(now);
}

TEST(Lifecycle, SpawnBuildsAFreshCopyOfTheTemplate) {
  std::vector<std::string> log;  // outlives the scene, whose teardown still logs
  Scene scene;
  scene.RegisterScene(0, [](Scene&) {});
  scene.LoadScene(0);
  // The function is run once for each Spawn on a new root, so two spawns give two probes and two
  // tips that share nothing but the log.
  Template tmpl{"Spike", [&](SceneNode& root) {
                  root.AddComponent<Probe>(&log, "spike");
                  root.GetScene().CreateNode("tip", &root)->SetLocalPosition({0, 1, 0});
                }};
  // The position passed to Spawn places the root, and the tip keeps its local offset: for b, (5,
  // 0, 0) plus (0, 1, 0) puts the tip at (5, 1, 0).
  SceneNode* a = scene.Spawn(tmpl, {3, 0, 0});
  SceneNode* b = scene.Spawn(tmpl, {5, 0, 0});
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Name(), "Spike");
  EXPECT_FLOAT_EQ(b->FindChild("tip")->Position().x, 5.0f);
  EXPECT_FLOAT_EQ(b->FindChild("tip")->Position().y, 1.0f);
  // Each Spawn gets through Created and Enabled before it returns, so the two copies do not
  // interleave as the nodes of a loaded scene do.
  EXPECT_EQ(log, (std::vector<std::string>{"spike:Created", "spike:Enabled", "spike:Created",
                                           "spike:Enabled"}));
}

// A single instance in the way the game's managers do it: the first survives loads, the copy
// each reload brings destroys itself at Created.
struct Singleton : Component {
  // Statics outlive any one Scene, so a test using this type has to reset both before it starts.
  static inline Handle<Singleton> instance;
  static inline int created = 0;
  void Created() override {
    // Counted ahead of the check, so copies that are about to destroy themselves are included.
    ++created;
    if (instance && instance.Get() != this) {
      // This destroy waits for the end of a frame, so the copy stays in the scene for a while
      // after Created. Returning here keeps it from replacing the instance or asking to be kept
      // across loads.
      GetScene().Destroy(&Node());
      return;
    }
    instance = this;
    GetScene().KeepAcrossLoads(&Node());
  }
};

TEST(Lifecycle, ReloadRebuildsEverythingButSurvivorsWhoseCopiesDestroyThemselves) {
  Singleton::instance = nullptr;
  Singleton::created = 0;
  Scene scene;
  int builds = 0;
  // Runs again on a reload, so builds counts loads that were really carried out and not just
  // requested.
  scene.RegisterScene(0, [&](Scene& s) {
    ++builds;
    s.CreateNode("Menu");
    s.CreateNode("Ads")->AddComponent<Singleton>();
  });
  scene.LoadScene(0);
  Handle<SceneNode> menu = scene.FindNode("Menu");
  Handle<Singleton> first = Singleton::instance;
  scene.RunFrame(0.016f);

  // Requested during a frame, the load happens after it.
  struct Reloader : Component {
    // The node asking for the load belongs to the scene being replaced. It goes with that scene,
    // so the request is not repeated in the next frame and builds stops at 2.
    void EveryFrame() override { GetScene().LoadScene(0); }
  };
  scene.CreateNode("reloader")->AddComponent<Reloader>();
  scene.RunFrame(0.016f);
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(menu) << "the old menu was destroyed";
  // A node named Menu exists again, but the old handle stays absent: a handle follows one object,
  // not a name.
  EXPECT_TRUE(scene.FindNode("Menu"));
  EXPECT_EQ(Singleton::instance, first) << "the survivor is kept";
  EXPECT_EQ(Singleton::created, 2);
  scene.RunFrame(0.016f);  // the reload's copy destroyed itself at the end of its first frame
  int ads = 0;
  // Counts by name among the roots because a lookup by name could find the survivor and still miss
  // a leftover copy. Each comparison adds 0 or 1.
  for (SceneNode* r : scene.Roots()) ads += r->Name() == "Ads";
  EXPECT_EQ(ads, 1);
  EXPECT_FALSE(scene.FindNode("reloader"));
}

// Stands in for the platform's input or one of its services: records whether its events arrive
// inside the frame, and when asked, one of them requests a load as a restart press does.
struct EventSource final : SceneSystem {
  // Keeps references to the scene and the log, so both must outlive the system. The tests meet
  // this by declaring the log first and letting the scene own the system.
  EventSource(Scene& s, std::vector<std::string>& l, std::string n, Delivery d)
      : scene(s), log(l), name(std::move(n)), delivers(d) {}
  void DeliverEvents() override {
    log.push_back(name + (scene.InFrame() ? ":InFrame" : ":Outside"));
    // The flag is cleared right after the request, so one setting of it leads to a single load.
    if (reload) scene.LoadScene(0);
    reload = false;
  }
  // Tells the scene which group the system belongs to; Answers are delivered ahead of Input
  // whatever the order of adding.
  Delivery Delivers() const override { return delivers; }
  Scene& scene;
  std::vector<std::string>& log;
  std::string name;
  Delivery delivers;
  bool reload = false;
};

TEST(Lifecycle, PlatformEventsComeFirstInTheFrameAndALoadTheyAskForWaitsForItsEnd) {
  using Delivery = SceneSystem::Delivery;
  std::vector<std::string> log;
  Scene scene;
  // Added input first: the answers still come before it, in the order they were added.
  scene.AddSystem(std::make_unique<EventSource>(scene, log, "input", Delivery::Input));
  // The scene owns the system; the reference is kept so that the test can set reload on it between
  // frames.
  EventSource& video =
      scene.AddSystem(std::make_unique<EventSource>(scene, log, "video", Delivery::Answers));
  scene.AddSystem(std::make_unique<EventSource>(scene, log, "network", Delivery::Answers));
  scene.RegisterScene(0, [&](Scene& s) { s.CreateNode("a")->AddComponent<Probe>(&log, "a"); });
  scene.LoadScene(0);
  // Drops the Created and Enabled entries of the load, leaving just what the frame itself
  // produces.
  log.clear();
  scene.RunFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"video:InFrame", "network:InFrame", "input:InFrame",
                                           "a:Started", "a:EveryFrame", "a:AfterFrame"}));

  log.clear();
  video.reload = true;
  scene.RunFrame(0.016f);
  // The scene that took the answer plays out its frame; the reload comes after it.
  EXPECT_EQ(log, (std::vector<std::string>{"video:InFrame", "network:InFrame", "input:InFrame",
                                           "a:EveryFrame", "a:AfterFrame", "a:Disabled",
                                           "a:Created", "a:Enabled"}));
  // One load was called directly and one was asked for by the video system. The new probe has no
  // Started in the log yet, since that belongs to the next frame.
  EXPECT_EQ(scene.LoadCount(), 2u);
}

TEST(Lifecycle, FindObjectOfTypeFindsActiveObjectsOnly) {
  std::vector<std::string> log;  // outlives the scene, whose teardown still logs
  Scene scene;
  scene.RegisterScene(0, [&](Scene& s) {
    SceneNode* hidden = s.CreateNode("hidden");
    hidden->AddComponent<Probe>(&log, "hidden");
    hidden->SetActive(false);
  });
  scene.LoadScene(0);
  // A Probe does exist at this point, but its node is inactive, so the search must come back empty
  // and not return it.
  EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
  SceneNode* shown = scene.CreateNode("shown");
  Probe* p = shown->AddComponent<Probe>(&log, "shown");
  EXPECT_EQ(scene.FindObjectOfType<Probe>(), p);
}

TEST(Transform, ReparentingKeepsWorldPlacementOrLocalValues) {
  Scene scene;
  SceneNode* wall = scene.CreateNode("wall");
  wall->SetPosition({10, 2, 0});
  wall->SetLocalScale({2, 2, 2});
  wall->SetEulerAngles({0, 0, 90});
  SceneNode* piece = scene.CreateNode("piece");
  piece->SetPosition({11, 3, 0});

  // With true the world placement is kept and the local values are recomputed. The offset (1, 1,
  // 0), turned back by 90 degrees and halved, gives the local position (0.5, -0.5, 0), and the
  // local scale becomes 0.5 so that the world scale stays 1.
  piece->SetParent(wall, true);
  EXPECT_NEAR(piece->Position().x, 11.0f, 1e-5f);
  EXPECT_NEAR(piece->Position().y, 3.0f, 1e-5f);
  EXPECT_NEAR(piece->LossyScale().x, 1.0f, 1e-5f);
  wall->SetPosition({20, 2, 0});
  EXPECT_NEAR(piece->Position().x, 21.0f, 1e-5f) << "carried by its parent";

  SceneNode* other = scene.CreateNode("other");
  other->SetPosition({0, 100, 0});
  const glm::vec3 local = piece->LocalPosition();
  // With false the local values stay and the world placement changes: y becomes 100 - 0.5 = 99.5.
  piece->SetParent(other, false);
  EXPECT_EQ(piece->LocalPosition(), local);
  EXPECT_NEAR(piece->Position().y, 100.0f + local.y, 1e-5f);
  // The stamp is compared before and after a move of the parent alone; the piece itself is not
  // touched in between.
  const uint64_t before = piece->TransformStamp();
  other->SetPosition({0, 50, 0});
  EXPECT_GT(piece->TransformStamp(), before) << "a moved ancestor shows in the stamp";
}

// The world placement worked out afresh from the local values along the path to the root.
glm::mat4 ChainMatrix(const SceneNode& node) {
  // The rightmost factor acts first: scale, then turn, then move. The parent's matrix goes on the
  // left, and the recursion ends at the node without a parent.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), node.LocalPosition()) *
                          glm::mat4_cast(node.LocalRotation()) *
                          glm::scale(glm::mat4(1.0f), node.LocalScale());
  return node.Parent() ? ChainMatrix(*node.Parent()) * local : local;
}

TEST(Transform, KeptWorldPlacementFollowsEveryMoveOnThePathToTheRoot) {
  struct Chain {
    // Must stay the first member: members are initialised in order of declaration, and the node
    // pointers below are created from it.
    Scene scene;
    SceneNode* root = scene.CreateNode("root");
    SceneNode* mid = scene.CreateNode("mid", root);
    SceneNode* leaf = scene.CreateNode("leaf", mid);
    SceneNode* other = scene.CreateNode("other");
  };
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing and get the chain as
    // an argument.
    void (*change)(Chain&);
  };
  const Case cases[] = {
      {"root moved",
       [](Chain& c) {
         c.root->SetPosition({3, -1, 2});
       }},
      {"mid turned",
       [](Chain& c) {
         c.mid->SetEulerAngles({0, 30, 45});
       }},
      {"mid scaled",
       [](Chain& c) {
         c.mid->SetLocalScale({2, 1, 0.5f});
       }},
      {"mid moved under a moved root, read between",
       [](Chain& c) {
         // The read after this move refreshes what mid keeps, so the turn of the root has to make
         // it stale a second time.
         c.mid->SetLocalPosition({0, 4, 0});
         (void)c.mid->Position();
         c.root->SetEulerAngles({90, 0, 0});
       }},
      {"root moved twice unread",
       [](Chain& c) {
         // The second move comes while the kept values are already stale from the first, and must
         // not be lost for that reason.
         c.root->SetPosition({1, 1, 1});
         c.root->SetPosition({-2, 5, 0});
       }},
      {"mid handed to another parent", [](Chain& c) { c.mid->SetParent(c.other, false); }},
      {"leaf moved itself",
       [](Chain& c) {
         c.leaf->SetLocalPosition({-3, 0, 1});
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new chain for each case, so that changes do not add up.
    Chain c;
    // Gives the other parent a placement of its own, so that handing mid over really moves the
    // leaf: from (1, 2, 0) to (-2, 11, 0).
    c.other->SetPosition({0, 10, 0});
    c.other->SetEulerAngles({0, 0, 90});
    c.mid->SetLocalPosition({1, 0, 0});
    c.leaf->SetLocalPosition({0, 2, 0});
    c.leaf->SetLocalEulerAngles({10, 0, 0});
    // Everything kept is read once, so a change must show through what was kept.
    const uint64_t before = c.leaf->TransformStamp();
    (void)c.leaf->LocalToWorld();
    (void)c.leaf->Rotation();
    (void)c.leaf->Position();
    (void)c.mid->WorldToLocal();
    k.change(c);
    EXPECT_GT(c.leaf->TransformStamp(), before);
    const glm::mat4 expected = ChainMatrix(*c.leaf);
    const glm::mat4 kept = c.leaf->LocalToWorld();
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(kept[i][j], expected[i][j], 1e-4f);
    // glm stores matrices by column, so expected[3] is the translation.
    EXPECT_NEAR(glm::distance(c.leaf->Position(), glm::vec3(expected[3])), 0.0f, 1e-4f);
    // The turn is built from the quaternions and not taken from the matrix, which also carries the
    // uneven scale of the scaled case.
    glm::quat expectedTurn = c.leaf->LocalRotation();
    for (const SceneNode* n = c.leaf->Parent(); n; n = n->Parent())
      expectedTurn = n->LocalRotation() * expectedTurn;
    // A quaternion and its negative are the same turn, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(c.leaf->Rotation(), expectedTurn)), 1.0f, 1e-5f);
    // Placing the leaf in world space goes through its parent's kept inverse.
    c.leaf->SetPosition({7, 8, 9});
    EXPECT_NEAR(glm::distance(c.leaf->Position(), glm::vec3(7, 8, 9)), 0.0f, 1e-4f);
  }
}

TEST(Transform, EulerDegreesRoundTrip) {
  // The last case must come back as 270, not as the equal turn of -90.
  for (glm::vec3 e : {glm::vec3(0, 0, 45), glm::vec3(30, 60, 10), glm::vec3(0, 270, 0)}) {
    glm::vec3 back = SceneNode::QuatToEuler(SceneNode::EulerToQuat(e));
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(back[i], e[i], 1e-3f) << e.x << "," << e.y << "," << e.z;
  }
}

}  // namespace
}  // namespace plk
