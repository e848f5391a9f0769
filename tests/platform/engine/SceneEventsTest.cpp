/*
 * Raise calls subscribers on the spot, in the order they subscribed, and these tests pin that down
 * along with each scene's own instance table. Fixture hands its listeners one shared log, so the
 * order of entries there is the order of delivery. A Listener subscribes from Created, while log
 * is still null until Add fills it in, so events may be raised only after Add has returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace plk {
namespace {

struct Scored {
  int hits = 0;
};
struct Other {};

// Logs each event it hears as "name:hits"; may re-raise or subscribe more from inside a handler.
struct Listener : Component {
  std::vector<std::string>* log = nullptr;
  std::string name;
  bool subscribeAtCreated = true;
  explicit Listener(bool subscribe = true) : subscribeAtCreated(subscribe) {}
  bool subscribeAnotherOnFirst = false;
  Listener* late = nullptr;
  void Created() override {
    if (subscribeAtCreated) GetScene().Events().Subscribe(*this, &Listener::OnScored);
  }
  void OnScored(const Scored& e) {
    log->push_back(name + ":" + std::to_string(e.hits));
    if (subscribeAnotherOnFirst && late) {
      // Cleared before subscribing, so later events do not subscribe late again.
      subscribeAnotherOnFirst = false;
      GetScene().Events().Subscribe(*late, &Listener::OnScored);
    }
  }
};

struct Fixture {
  Scene scene;
  std::vector<std::string> log;
  Listener* Add(const std::string& name, SceneNode* parent = nullptr) {
    Listener* l = scene.CreateNode(name, parent)->AddComponent<Listener>();
    l->log = &log;
    l->name = name;
    return l;
  }
};

TEST(SceneEvents, DeliveredAtOnceInSubscriptionOrderToInactiveListenersToo) {
  Fixture f;
  f.Add("a");
  Listener* b = f.Add("b");
  f.Add("c");
  // Switched off after it subscribed: "b:3" must still land between a and c.
  b->Node().SetActive(false);
  f.scene.Events().Raise(Scored{.hits = 3});
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:3", "b:3", "c:3"}));
  f.scene.Events().Raise(Other{});  // a type nobody hears
  EXPECT_EQ(f.log.size(), 3u);
}

TEST(SceneEvents, ADestroyedListenerHearsNothingAndIsDropped) {
  Fixture f;
  f.Add("a");
  Listener* b = f.Add("b");
  f.scene.DestroyNow(&b->Node());
  f.scene.Events().Raise(Scored{.hits = 1});
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:1"}));
  // Counted after the raise, so this does not tell whether the entry went at the destroy or during
  // the raise.
  EXPECT_EQ(f.scene.Events().SubscriberCount<Scored>(), 1u);
}

TEST(SceneEvents, ASubscriptionMadeWhileRaisingHearsTheNextEvent) {
  Fixture f;
  Listener* a = f.Add("a");
  Listener* late = f.scene.CreateNode("late")->AddComponent<Listener>(false);
  late->log = &f.log;
  late->name = "late";
  // The first raise must log only "a:1", although late joins during it; the second reaches both, a
  // first.
  a->subscribeAnotherOnFirst = true;
  a->late = late;
  f.scene.Events().Raise(Scored{.hits = 1});
  f.scene.Events().Raise(Scored{.hits = 2});
  EXPECT_EQ(f.log, (std::vector<std::string>{"a:1", "a:2", "late:2"}));
}

TEST(SceneInstances, EachSceneHoldsItsOwnAndADestroyedOneReadsAbsent) {
  Scene first;
  Scene second;
  Listener* one = first.CreateNode("one")->AddComponent<Listener>();
  first.Instances().Set(one);
  EXPECT_EQ(first.Instances().Get<Listener>(), one);
  EXPECT_EQ(second.Instances().Get<Listener>(), nullptr);
  // The table must now answer null instead of handing back a dangling pointer.
  first.DestroyNow(&one->Node());
  EXPECT_EQ(first.Instances().Get<Listener>(), nullptr);
}

}  // namespace
}  // namespace plk
