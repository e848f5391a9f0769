#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Events.h"
#include "platform/engine/Handle.h"

namespace plk {

class Collider;
class Component;

// Turns the collider pairs found touching after each physics step into contact and trigger events
// and delivers them once the step is over, never from inside it. Pairs are keyed by the colliders'
// registration serials, so events go out in the same order on every run. Stay and End reach only
// a side that was given the Begin, so every side sees Begin ... End balanced. A sleeping body
// carried by the collider it touches (its node hangs below that collider's) keeps that contact
// until it wakes, unless the body opts out (Body::KeepsCarriedContacts): the two cannot part,
// though Bullet may have measured their points before the solver moved the body and let them go.
class ContactTracker {
 public:
  ContactTracker();

  // After each step: BeginStep, AddTouch for every touching pair (a pair may come more than once;
  // the first points count), EndStep; then Dispatch.
  void BeginStep();
  // `points` are seen from `a`: normals point from `b` toward `a`.
  void AddTouch(Collider& a, uint32_t serialA, Collider& b, uint32_t serialB,
                std::span<const ContactPoint> points);
  void EndStep();
  // Delivers the pending events. Handlers may destroy or deactivate anything, and a collider that
  // leaves the world during delivery has its End delivered in the same pass.
  void Dispatch();

  // A collider leaves the world: its pairs end now and their End goes out with the next Dispatch.
  void Remove(uint32_t serial);

 private:
  enum class Kind : uint8_t { Begin, Stay, End, TriggerEnter, TriggerStay };
  struct Side {
    Handle<Collider> collider;
    Handle<SceneNode> node;
  };
  struct Pair {
    uint64_t key = 0;  // serials of a and b, and the trigger flag
    Side a, b;
    uint32_t offset = 0;  // a's view of the points, then b's, in points_
    uint32_t count = 0;
    bool trigger = false;
    bool begunA = false;  // the side has been given the Begin (or TriggerEnter)
    bool begunB = false;
  };
  struct Event {
    Kind kind = Kind::Stay;
    Pair pair;
  };
  using Hook = void (Component::*)(const Contact&);

  void Queue(Kind kind, const Pair& pair);
  Pair* Find(uint64_t key);
  void Deliver(const Event& event, bool toA);
  void WakeSleepers(const Event& event);

  std::vector<Pair> touches_;  // this step's, sorted by EndStep
  std::vector<Pair> pairs_;    // the pairs touching now, sorted by key
  std::vector<ContactPoint> points_;
  std::vector<Event> events_;
  std::vector<Pair> carried_;  // pairs kept going this step although Bullet lost their points
};

}  // namespace plk
