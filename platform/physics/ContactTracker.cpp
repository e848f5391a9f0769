#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/SceneNode.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

namespace plk {
namespace {

uint64_t MakeKey(uint32_t low, uint32_t high, bool trigger) {
  assert(low < high && high < (1u << 31));
  return (uint64_t{low} << 33) | (uint64_t{high} << 1) | (trigger ? 1u : 0u);
}

bool Involves(uint64_t key, uint32_t serial) {
  return (key >> 33) == serial || ((key >> 1) & 0xFFFFFFFFu) == serial;
}

bool AwakeDynamic(const Body* body) { return body && !body->IsSleeping() && !body->IsKinematic(); }

// `rider` sleeps on a body whose node hangs below `support`'s, so the two move as one, and the
// body keeps such contacts.
bool Carried(const Collider* rider, const Collider* support) {
  if (!rider || !support || !rider->IsActiveAndEnabled() || !support->IsActiveAndEnabled())
    return false;
  const Body* body = rider->AttachedBody();
  return body && body->IsSleeping() && body->KeepsCarriedContacts() &&
         rider->Node().IsDescendantOf(&support->Node());
}

// Room for as many touching pairs as the world's pool of Bullet manifolds holds (past it Bullet
// itself reaches the heap): a burst's fragments, down on the walls and on one another, come to
// about 150 in half an hour's play. A pair brings at most a manifold's four points, seen from both
// sides; a step's events are one for each pair touching and one for each pair that ended.
constexpr size_t kPairs = 256;
constexpr size_t kPointsPerPair = 2 * 4;
constexpr size_t kEventsPerPair = 2;
// Pairs kept going although Bullet lost their points: a sleeper or two at a time.
constexpr size_t kCarried = 16;

}  // namespace

ContactTracker::ContactTracker() {
  // A busier scene grows these once and keeps them.
  touches_.reserve(kPairs);
  pairs_.reserve(kPairs);
  points_.reserve(kPairs * kPointsPerPair);
  events_.reserve(kPairs * kEventsPerPair);
  carried_.reserve(kCarried);
}

void ContactTracker::BeginStep() {
  touches_.clear();
  points_.clear();
}

void ContactTracker::AddTouch(Collider& a, uint32_t serialA, Collider& b, uint32_t serialB,
                              std::span<const ContactPoint> points) {
  const bool swap = serialB < serialA;
  Collider& first = swap ? b : a;
  Collider& second = swap ? a : b;
  Pair pair;
  pair.trigger = a.IsTrigger() || b.IsTrigger();
  pair.key = MakeKey(swap ? serialB : serialA, swap ? serialA : serialB, pair.trigger);
  pair.a = {&first, &first.Node()};
  pair.b = {&second, &second.Node()};
  pair.offset = static_cast<uint32_t>(points_.size());
  pair.count = static_cast<uint32_t>(points.size());
  const float toFirst = swap ? -1.0f : 1.0f;
  for (const ContactPoint& p : points) points_.push_back({p.point, p.normal * toFirst});
  for (const ContactPoint& p : points) points_.push_back({p.point, -p.normal * toFirst});
  touches_.push_back(pair);
}

void ContactTracker::EndStep() {
  std::sort(touches_.begin(), touches_.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key; });
  touches_.erase(std::unique(touches_.begin(), touches_.end(),
                             [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 touches_.end());

  // Both lists are sorted: one merge tells the pairs that ended, stayed and began.
  carried_.clear();
  size_t i = 0;
  size_t j = 0;
  while (i < pairs_.size() || j < touches_.size()) {
    if (j == touches_.size() || (i < pairs_.size() && pairs_[i].key < touches_[j].key)) {
      if (!pairs_[i].trigger) {
        Pair lost = pairs_[i];
        lost.count = 0;
        const Collider* a = lost.a.collider.Get();
        const Collider* b = lost.b.collider.Get();
        const bool carried = Carried(a, b) || Carried(b, a);
        if (carried) carried_.push_back(lost);
        Queue(carried ? Kind::Stay : Kind::End, lost);
      }
      ++i;
    } else if (i == pairs_.size() || touches_[j].key < pairs_[i].key) {
      Queue(touches_[j].trigger ? Kind::TriggerEnter : Kind::Begin, touches_[j]);
      ++j;
    } else {
      touches_[j].begunA = pairs_[i].begunA;
      touches_[j].begunB = pairs_[i].begunB;
      Queue(touches_[j].trigger ? Kind::TriggerStay : Kind::Stay, touches_[j]);
      ++i;
      ++j;
    }
  }
  if (!carried_.empty()) {
    touches_.insert(touches_.end(), carried_.begin(), carried_.end());
    std::sort(touches_.begin(), touches_.end(),
              [](const Pair& x, const Pair& y) { return x.key < y.key; });
  }
  pairs_.swap(touches_);
}

void ContactTracker::Remove(uint32_t serial) {
  size_t kept = 0;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& pair = pairs_[i];
    if (!Involves(pair.key, serial)) {
      pairs_[kept++] = pair;
      continue;
    }
    if (!pair.trigger) {
      Pair ended = pair;
      ended.count = 0;
      Queue(Kind::End, ended);
    }
  }
  pairs_.resize(kept);
}

void ContactTracker::Queue(Kind kind, const Pair& pair) { events_.push_back({kind, pair}); }

ContactTracker::Pair* ContactTracker::Find(uint64_t key) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const Pair& p, uint64_t k) { return p.key < k; });
  return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void ContactTracker::Dispatch() {
  // By index and by copy: handlers may append (a collider leaving ends its pairs) and grow the
  // list.
  for (size_t i = 0; i < events_.size(); ++i) {
    const Event event = events_[i];
    WakeSleepers(event);
    Deliver(event, true);
    Deliver(event, false);
  }
  events_.clear();
}

void ContactTracker::WakeSleepers(const Event& event) {
  if (event.kind != Kind::Begin && event.kind != Kind::End) return;
  Collider* a = event.pair.a.collider.Get();
  Collider* b = event.pair.b.collider.Get();
  Body* bodyA = a && a->IsActiveAndEnabled() ? a->AttachedBody() : nullptr;
  Body* bodyB = b && b->IsActiveAndEnabled() ? b->AttachedBody() : nullptr;
  if (event.kind == Kind::Begin) {
    // A sleeper is woken by a body that runs into it, not by what carries it or stands still.
    const bool wakeA = bodyA && bodyA->IsSleeping() && AwakeDynamic(bodyB);
    const bool wakeB = bodyB && bodyB->IsSleeping() && AwakeDynamic(bodyA);
    if (wakeA) bodyA->WakeUp();
    if (wakeB) bodyB->WakeUp();
    return;
  }
  // It lost a support.
  if (bodyA && bodyA->IsSleeping()) bodyA->WakeUp();
  if (bodyB && bodyB->IsSleeping()) bodyB->WakeUp();
}

void ContactTracker::Deliver(const Event& event, bool toA) {
  const Side& self = toA ? event.pair.a : event.pair.b;
  const Side& other = toA ? event.pair.b : event.pair.a;
  const bool beginning = event.kind == Kind::Begin || event.kind == Kind::TriggerEnter;
  const bool ending = event.kind == Kind::End;
  if (!beginning && !(toA ? event.pair.begunA : event.pair.begunB)) return;

  Collider* me = self.collider.Get();
  if (!me || !me->IsActiveAndEnabled()) return;
  Collider* them = other.collider.Get();
  if (!ending && (!them || !them->IsActiveAndEnabled())) return;
  if (beginning) {
    Pair* live = Find(event.pair.key);
    if (!live) return;
    (toA ? live->begunA : live->begunB) = true;
  }

  Hook hook = &Component::ContactStay;
  switch (event.kind) {
    case Kind::Begin:
      hook = &Component::ContactBegin;
      break;
    case Kind::Stay:
      hook = &Component::ContactStay;
      break;
    case Kind::End:
      hook = &Component::ContactEnd;
      break;
    case Kind::TriggerEnter:
      hook = &Component::TriggerEnter;
      break;
    case Kind::TriggerStay:
      hook = &Component::TriggerStay;
      break;
  }
  const std::span<const ContactPoint> points(
      points_.data() + event.pair.offset + (toA ? 0 : event.pair.count), event.pair.count);

  SceneNode& node = me->Node();
  for (size_t i = 0;; ++i) {
    // Any hook may have destroyed or switched off either side, this node included.
    if (!self.collider.Get() || !me->IsActiveAndEnabled()) return;
    them = other.collider.Get();
    if (!ending && (!them || !them->IsActiveAndEnabled())) return;
    if (i >= node.Components().size()) return;
    Component* c = node.Components()[i].get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    const Contact contact{them, them ? &them->Node() : other.node.Get(), points};
    (c->*hook)(contact);
  }
}

}  // namespace plk
