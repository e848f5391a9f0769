/*
 * Overrides two of Bullet's per-object passes so that activation state decides the work done.
 */
#include "platform/physics/DynamicsWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace plk {

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* obj = m_collisionObjects[i];
    // Tested first, so even m_forceUpdateAllAabbs leaves a parked object's stored bounds as they
    // are.
    if (obj->getActivationState() == DISABLE_SIMULATION) {
      btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
      m_broadphasePairCache->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, m_dispatcher1);
    } else if (m_forceUpdateAllAabbs || obj->isActive()) {
      updateSingleAabb(obj);
    }
  }
}

// Bullet's own pass skips only sleeping bodies; a parked one has no velocity to find.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    // isActive is false for sleeping and parked objects alike, and upcast gives null for non-rigid
    // ones.
    if (body && body->isActive() && body->isKinematicObject()) body->saveKinematicState(timeStep);
  }
}

}  // namespace plk
