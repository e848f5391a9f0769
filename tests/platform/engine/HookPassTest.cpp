#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Scene.h"
#include "tests/platform/engine/HookProbe.h"

namespace plk {
namespace {

using test::Only;
using test::Probe;

constexpr float kDt = 1.0f / 60;

// Runs `act` from its EveryFrame or Started, once, on the frame it is armed.
struct Actor : Probe {
  using Probe::Probe;
  std::function<void()> onEveryFrame;
  std::function<void()> onStarted;
  void Started() override {
    Probe::Started();
    if (auto act = std::exchange(onStarted, nullptr)) act();
  }
  void EveryFrame() override {
    Probe::EveryFrame();
    if (auto act = std::exchange(onEveryFrame, nullptr)) act();
  }
};

struct OnlyAfterFrame : Component {
  void AfterFrame() override {}
};
struct OnlyPhysics : Component {
  void PhysicsStep() override {}
};
class HiddenEveryFrame : public Component {
 public:
  int frames = 0;  // EveryFrame calls so far

 private:
  void EveryFrame() override { ++frames; }
};
struct InheritsEveryFrame : Actor {
  using Actor::Actor;
};
struct NoHooks : Component {
  void Started() override {}
};

constexpr uint8_t Bits(std::initializer_list<Component::Hook> hooks) {
  uint8_t bits = 0;
  for (Component::Hook h : hooks) bits = static_cast<uint8_t>(bits | 1u << h);
  return bits;
}

TEST(HookPasses, AClassIsInThePassesOfTheHooksItOverridesAndWhereItCannotBeSeen) {
  using C = Component;
  static_assert(C::HooksOf<NoHooks>() == 0);
  static_assert(C::HooksOf<OnlyAfterFrame>() == Bits({C::kAfterFrame}));
  static_assert(C::HooksOf<OnlyPhysics>() == Bits({C::kPhysicsStep}));
  static_assert(C::HooksOf<InheritsEveryFrame>() == Bits({C::kEveryFrame, C::kAfterFrame}));
  // A private override cannot be told from the base's: it is run, not skipped.
  static_assert(C::HooksOf<HiddenEveryFrame>() & Bits({C::kEveryFrame}));

  std::vector<std::string> log;
  Scene scene;
  SceneNode* node = scene.CreateNode("n");
  node->AddComponent<InheritsEveryFrame>(&log, "inherits");
  node->AddComponent<NoHooks>();
  const HiddenEveryFrame* hidden = node->AddComponent<HiddenEveryFrame>();
  log.clear();
  scene.RunFrame(kDt);
  EXPECT_EQ(hidden->frames, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"inherits:Started", "inherits:EveryFrame",
                                           "inherits:AfterFrame"}));
}

// Five components in creation order; the first acts on the others in the middle of a pass.
struct Row {
  std::vector<std::string> log;
  Scene scene;
  std::vector<Actor*> actors;
  Row() {
    for (const char* name : {"a", "b", "c", "d", "e"})
      actors.push_back(scene.CreateNode(name)->AddComponent<Actor>(&log, name));
    scene.RunFrame(kDt);
    log.clear();
  }
  std::vector<std::string> EveryFrames() const { return Only(log, ":EveryFrame"); }
};

TEST(HookPasses, ChangesMadeDuringAPassReachOnlyThoseItHasNotVisitedYet) {
  Row row;
  Actor& a = *row.actors[0];
  row.actors[1]->SetEnabled(false);
  row.scene.RunFrame(kDt);
  row.log.clear();
  a.onEveryFrame = [&] {
    row.actors[1]->SetEnabled(true);   // enabled: runs this frame, after a
    row.actors[2]->SetEnabled(false);  // disabled before its turn: skipped
    row.scene.DestroyNow(&row.actors[3]->Node());
    row.scene.CreateNode("f")->AddComponent<Actor>(&row.log, "f");  // starts next frame
  };
  row.scene.RunFrame(kDt);
  EXPECT_EQ(row.EveryFrames(),
            (std::vector<std::string>{"a:EveryFrame", "b:EveryFrame", "e:EveryFrame"}));
  EXPECT_EQ(Only(row.log, ":AfterFrame"),
            (std::vector<std::string>{"a:AfterFrame", "b:AfterFrame", "e:AfterFrame"}));
  row.log.clear();
  row.scene.RunFrame(kDt);
  EXPECT_EQ(row.log, (std::vector<std::string>{"f:Started", "a:EveryFrame", "b:EveryFrame",
                                               "e:EveryFrame", "f:EveryFrame", "a:AfterFrame",
                                               "b:AfterFrame", "e:AfterFrame", "f:AfterFrame"}));
}

TEST(HookPasses, PassesKeepTheirOrderAcrossDestroysAndTheListsBeingCompacted) {
  Row row;
  // Destroyed three ways: a node at the end of the frame, a component, a node at once.
  row.scene.Destroy(&row.actors[1]->Node());
  row.scene.Destroy(row.actors[3]);
  row.scene.RunFrame(kDt);
  row.log.clear();
  row.scene.RunFrame(kDt);
  EXPECT_EQ(row.EveryFrames(),
            (std::vector<std::string>{"a:EveryFrame", "c:EveryFrame", "e:EveryFrame"}));
  row.scene.DestroyNow(&row.actors[2]->Node());
  row.scene.CreateNode("f")->AddComponent<Actor>(&row.log, "f");
  row.scene.RunFrame(kDt);
  row.log.clear();
  row.scene.RunFrame(kDt);
  EXPECT_EQ(row.EveryFrames(),
            (std::vector<std::string>{"a:EveryFrame", "e:EveryFrame", "f:EveryFrame"}));
}

TEST(HookPasses, StartedRunsInCreationOrderAndWhatAStartedHookActivatesFollowsThatOrder) {
  std::vector<std::string> log;
  Scene scene;
  std::vector<Actor*> actors;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    Actor* actor = scene.CreateNode(name)->AddComponent<Actor>(&log, name);
    actor->SetEnabled(false);
    actors.push_back(actor);
  }
  scene.RunFrame(kDt);
  log.clear();
  // Activated out of creation order before the frame.
  actors[3]->SetEnabled(true);
  actors[1]->SetEnabled(true);
  actors[1]->onStarted = [&] {
    actors[5]->SetEnabled(true);  // ahead of the pass: start this frame, in creation order
    actors[2]->SetEnabled(true);
    actors[0]->SetEnabled(true);  // behind it: next frame
    actors[4]->SetEnabled(true);
    actors[4]->SetEnabled(false);  // enabled and disabled again: not started at all
    scene.DestroyNow(&actors[3]->Node());
  };
  scene.RunFrame(kDt);
  EXPECT_EQ(Only(log, ":Started"),
            (std::vector<std::string>{"b:Started", "c:Started", "f:Started"}));
  EXPECT_EQ(Only(log, ":EveryFrame"),
            (std::vector<std::string>{"b:EveryFrame", "c:EveryFrame", "f:EveryFrame"}));
  log.clear();
  scene.RunFrame(kDt);
  EXPECT_EQ(Only(log, ":Started"), (std::vector<std::string>{"a:Started"}));
  actors[4]->SetEnabled(true);
  log.clear();
  scene.RunFrame(kDt);
  EXPECT_EQ(Only(log, ":Started"), (std::vector<std::string>{"e:Started"}));
  EXPECT_EQ(Only(log, ":EveryFrame"),
            (std::vector<std::string>{"a:EveryFrame", "b:EveryFrame", "c:EveryFrame",
                                      "e:EveryFrame", "f:EveryFrame"}));
}

}  // namespace
}  // namespace plk
