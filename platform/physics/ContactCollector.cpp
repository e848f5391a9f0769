#include "platform/physics/ContactCollector.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <span>

#include "platform/physics/BulletMath.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsObject.h"

namespace plk {
namespace {

constexpr int kMaxPointsPerManifold = 4;

}  // namespace

// A pair touches while one of its points lies within the distance at which Bullet drops a point;
// farther ones are the look-ahead of continuous detection. Points are reported where the bodies
// now stand, after the solver moved them.
void CollectContacts(btDispatcher& dispatcher, ContactTracker& contacts) {
  contacts.BeginStep();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    auto* a = static_cast<PhysicsObject*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<PhysicsObject*>(m->getBody1()->getUserPointer());
    if (!a || !b || !a->collider || !b->collider) continue;
    const btTransform& ta = m->getBody0()->getWorldTransform();
    const btTransform& tb = m->getBody1()->getWorldTransform();
    const btScalar keep = m->getContactBreakingThreshold();
    ContactPoint points[kMaxPointsPerManifold];
    size_t k = 0;
    for (int j = 0; j < n && k < kMaxPointsPerManifold; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > keep) continue;
      const btVector3 onA = ta(p.m_localPointA);
      const btVector3 onB = tb(p.m_localPointB);
      // Bullet's normal points from b toward a: as seen from a.
      points[k++] = {Glm((onA + onB) * 0.5f), Glm(p.m_normalWorldOnB)};
    }
    if (k == 0) continue;
    contacts.AddTouch(*a->collider, a->serial, *b->collider, b->serial,
                      std::span<const ContactPoint>(points, k));
  }
  contacts.EndStep();
}

}  // namespace plk
