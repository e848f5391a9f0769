/*
 * Puts a body's settings on its Bullet rigid body; each function sets its part afresh, so it can
 * run again after a change. ApplyCcd also reads the shape's bounds and the frozen axes, so its
 * result goes stale when either changes.
 */
#include "platform/physics/BodyMotion.h"

#include <algorithm>

#include "platform/physics/PhysicsObject.h"

namespace plk {

void ApplyMotion(PhysicsObject& obj, const btVector3& gravity) {
  btRigidBody& rb = *obj.rigid;
  const btVector3 zero(0, 0, 0);
  if (obj.Dynamic()) {
    btVector3 inertia(0, 0, 0);
    // Without a shape the inertia stays zero, which Bullet takes as unturnable: torques then have
    // no effect.
    if (obj.shape) obj.shape->calculateLocalInertia(obj.body->Mass(), inertia);
    const bool wasKinematic = rb.isKinematicObject();
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(obj.body->Mass(), inertia);
    rb.setGravity(gravity);
    rb.updateInertiaTensor();
    // Only a body that was carried starts from rest; a mass change in flight keeps its velocity.
    if (wasKinematic) {
      rb.setLinearVelocity(zero);
      rb.setAngularVelocity(zero);
    }
  } else {
    // Sleeping or kinematic: carried by its node, moved by nothing else.
    rb.setMassProps(0.0f, zero);
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setLinearVelocity(zero);
    rb.setAngularVelocity(zero);
  }
  // Bullet derives a kinematic body's velocity from the gap between this pose and its world pose;
  // closing it keeps an earlier move from counting as speed.
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  rb.setInterpolationLinearVelocity(zero);
  rb.setInterpolationAngularVelocity(zero);
  // Bodies never fall asleep on their own: sleep is the game's to decide.
  rb.forceActivationState(DISABLE_DEACTIVATION);
}

// FreezePositionY with FreezeRotationX gives linear factors (1, 0, 1) and angular factors (0, 1,
// 1).
void ApplyConstraints(PhysicsObject& obj) {
  const uint8_t c = obj.body->Constraints();
  auto free = [c](uint8_t bit) { return (c & bit) ? 0.0f : 1.0f; };
  obj.rigid->setLinearFactor(btVector3(free(Body::FreezePositionX), free(Body::FreezePositionY),
                                       free(Body::FreezePositionZ)));
  obj.rigid->setAngularFactor(btVector3(free(Body::FreezeRotationX), free(Body::FreezeRotationY),
                                        free(Body::FreezeRotationZ)));
}

// Bullet sweeps a sphere inside the shape; it must fit the shape across the axes it moves along.
void ApplyCcd(PhysicsObject& obj) {
  btRigidBody& rb = *obj.rigid;
  if (obj.body->CollisionDetection() != Body::Detection::ContinuousDynamic || !obj.shape) {
    rb.setCcdMotionThreshold(0.0f);
    return;
  }
  btVector3 lo;
  btVector3 hi;
  obj.shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  const uint8_t c = obj.body->Constraints();
  btScalar inner = BT_LARGE_FLOAT;
  // A 2 x 1 x 0.2 box has halves 1, 0.5 and 0.1: free on all axes its radius is 0.09, with Z
  // frozen 0.45.
  if (!(c & Body::FreezePositionX)) inner = std::min(inner, half.x());
  if (!(c & Body::FreezePositionY)) inner = std::min(inner, half.y());
  if (!(c & Body::FreezePositionZ)) inner = std::min(inner, half.z());
  if (inner == BT_LARGE_FLOAT) inner = std::min({half.x(), half.y(), half.z()});
  rb.setCcdSweptSphereRadius(0.9f * inner);
  rb.setCcdMotionThreshold(0.9f * inner);
}

}  // namespace plk
