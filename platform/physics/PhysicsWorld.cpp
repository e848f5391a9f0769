#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cassert>

#include "platform/engine/Scene.h"
#include "platform/physics/BodyMotion.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletPool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactCollector.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/ObjectTable.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/WorldQueries.h"

namespace plk {

namespace {

// Bullet's own group test, then the layers': pairs of layers told apart never touch.
struct LayerFilter final : btOverlapFilterCallback {
  const std::array<uint32_t, 32>* layerMasks = nullptr;

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* a = static_cast<const PhysicsObject*>(
        static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* b = static_cast<const PhysicsObject*>(
        static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a || !b || !a->node || !b->node) return true;
    return ((*layerMasks)[static_cast<size_t>(a->node->Layer() & 31)] &
            LayerBit(b->node->Layer())) != 0;
  }
};
// Bullet's pools come sized for thousands of touching pairs; a course has a few dozen colliders
// and only pairs with a body in them ever touch. Past these, Bullet takes memory from the heap.
constexpr int kPairPool = 256;

// Before main: every block Bullet ever frees is then one the pool gave out.
const bool gBulletPooled = BulletPool::Install();

btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kPairPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kPairPool;
  return info;
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  // The tree finds pairs once every bound has moved, so things moving together never part
  // (sweep and prune, moving them one by one, drops and re-adds their pairs).
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  ObjectTable objects{world};
  WorldQueries queries{world};
  ContactTracker contacts;
  uint32_t nextSerial = 1;              // of the next collider to join
  std::array<uint32_t, 32> layerMasks;  // per layer, the layers it touches
  LayerFilter layerFilter;

  Impl() {
    layerMasks.fill(kAllLayers);
    layerFilter.layerMasks = &layerMasks;
    world.getPairCache()->setOverlapFilterCallback(&layerFilter);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Only awake objects get their bounds refreshed: whatever moves is made awake first.
    world.setForceUpdateAllAabbs(false);
  }
};

// --- The world ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
  Impl& impl = *impl_;
  impl.objects.SyncFromNodes();
  impl.objects.JoinWaiting();
  impl.world.stepSimulation(dt, 0);
  impl.objects.SyncToNodes();
  CollectContacts(impl.dispatcher, impl.contacts);
  impl.contacts.Dispatch();
}

void PhysicsWorld::LateUpdate() {
  scene_.Drawn().Clear();
  impl_->objects.CollectDrawnPoses(scene_.StepFraction(), scene_.Drawn());
}

glm::vec3 PhysicsWorld::Gravity() const { return Glm(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->world.setGravity(Bt(gravity));
  impl_->objects.ForEachLiveBody([&](PhysicsObject& o) {
    if (o.Dynamic()) o.rigid->setGravity(Bt(gravity));
  });
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  std::array<uint32_t, 32>& masks = impl_->layerMasks;
  const auto set = [&](int from, int to) {
    uint32_t& mask = masks[static_cast<size_t>(from & 31)];
    mask = collide ? mask | LayerBit(to) : mask & ~LayerBit(to);
  };
  set(a, b);
  set(b, a);
}

// --- Queries --------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float length, uint32_t layerMask,
                                                bool includeTriggers) const {
  impl_->objects.JoinWaiting();
  return impl_->queries.Raycast(origin, direction, length, layerMask, includeTriggers);
}

size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                   bool includeTriggers, std::vector<Collider*>& out) const {
  out.clear();
  impl_->objects.JoinWaiting();
  impl_->queries.OverlapSphere(center, radius, layerMask, includeTriggers, out);
  std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) {
    return x->object_->serial < y->object_->serial;
  });
  return out.size();
}

// --- Colliders --------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
  assert(&collider.GetScene() == &scene_);
  if (PhysicsObject* obj = collider.object_) {
    // Its node is back, or its Body brought it back first.
    if (obj->parked) Resume(*obj);
    return;
  }
  collider.world_ = this;
  Body* body = collider.Node().GetComponent<Body>();
  PhysicsObject* obj = body && body->object_ ? body->object_ : nullptr;
  assert((!obj || !obj->collider) && "a Body takes one collider on its node");
  if (!obj || obj->collider) obj = &impl_->objects.Create(collider.Node());
  obj->collider = &collider;
  obj->serial = impl_->nextSerial++;
  collider.object_ = obj;
  collider.body_ = obj->body;
  impl_->objects.Build(*obj);
}

void PhysicsWorld::Prepare(Collider& collider) {
  Add(collider);
  Park(*collider.object_);
}

void PhysicsWorld::Remove(Collider& collider) {
  PhysicsObject* obj = collider.object_;
  // Its node went away, or it was switched off with no Body to go on shaping: it waits in Bullet
  // to come back as it was (spikes and zones are switched on and off all through a run).
  if (!collider.Node().ActiveInScene() || !obj->body) {
    Park(*obj);
    return;
  }
  impl_->contacts.Remove(obj->serial);
  collider.world_ = nullptr;
  collider.object_ = nullptr;
  collider.body_ = nullptr;
  obj->collider = nullptr;
  obj->serial = 0;
  impl_->objects.Build(*obj);
}

void PhysicsWorld::Park(PhysicsObject& obj) {
  if (obj.collider && !obj.parked) impl_->contacts.Remove(obj.serial);
  impl_->objects.Park(obj);
}

void PhysicsWorld::Resume(PhysicsObject& obj) {
  // Back in the world, it joins last in registration order.
  if (obj.collider) obj.serial = impl_->nextSerial++;
  impl_->objects.Unpark(obj);
  // A part switched off while its node was away leaves now, as it would have then.
  if (obj.collider && !obj.collider->IsEnabled()) Remove(*obj.collider);
  if (obj.body && !obj.body->IsEnabled()) Remove(*obj.body);
}

// Its contacts ended when it was parked.
void PhysicsWorld::Forget(PhysicsObject& obj) {
  assert(obj.parked && "only a parked object outlives its components' registration");
  if (Collider* collider = obj.collider) {
    collider->world_ = nullptr;
    collider->object_ = nullptr;
    collider->body_ = nullptr;
  }
  if (Body* body = obj.body) {
    body->world_ = nullptr;
    body->object_ = nullptr;
    impl_->objects.RemoveBody(obj);
  }
  impl_->objects.Delete(obj);
}

void PhysicsWorld::Rebuild(Collider& collider) { impl_->objects.Build(*collider.object_); }

void PhysicsWorld::UpdateTrigger(Collider& collider) {
  btRigidBody& rb = *collider.object_->rigid;
  int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rb.setCollisionFlags(flags);
}

void PhysicsWorld::UpdateCenter(Collider& collider) {
  collider.object_->offset = collider.Center();
  impl_->objects.Resync(*collider.object_);
}

// --- Bodies -----------------------------------------------------------------------------------

void PhysicsWorld::Add(Body& body) {
  assert(&body.GetScene() == &scene_);
  if (PhysicsObject* obj = body.object_) {
    if (obj->parked) Resume(*obj);
    // Enabled has just woken the body.
    ApplyMotion(*obj, impl_->world.getGravity());
    return;
  }
  body.world_ = this;
  PhysicsObject* obj = nullptr;
  for (const auto& c : body.Node().Components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (!collider || !collider->object_ || collider->object_->body) continue;
    // Switched off, it is no shape for the body: it registers afresh when switched on.
    if (!collider->IsEnabled()) {
      Forget(*collider->object_);
      continue;
    }
    obj = collider->object_;
    collider->body_ = &body;
    break;
  }
  if (!obj) obj = &impl_->objects.Create(body.Node());
  obj->body = &body;
  body.object_ = obj;
  impl_->objects.AddBody(*obj);
  impl_->objects.Build(*obj);
}

void PhysicsWorld::Prepare(Body& body) {
  Add(body);
  Park(*body.object_);
}

void PhysicsWorld::Remove(Body& body) {
  PhysicsObject* obj = body.object_;
  if (!body.Node().ActiveInScene()) {
    Park(*obj);
    return;
  }
  body.world_ = nullptr;
  body.object_ = nullptr;
  obj->body = nullptr;
  impl_->objects.RemoveBody(*obj);
  if (obj->collider) {
    obj->collider->body_ = nullptr;
    obj->moving = true;  // it was moving with the body
    impl_->objects.Build(*obj);
  } else {
    impl_->objects.Delete(*obj);
  }
}

// Mass matters only while dynamic: the motion is set again as a whole.
void PhysicsWorld::UpdateMass(Body& body) { UpdateMotion(body); }

void PhysicsWorld::UpdateMotion(Body& body) {
  ApplyMotion(*body.object_, impl_->world.getGravity());
}

void PhysicsWorld::UpdateDetection(Body& body) { ApplyCcd(*body.object_); }

void PhysicsWorld::UpdateConstraints(Body& body) {
  ApplyConstraints(*body.object_);
  ApplyCcd(*body.object_);
}

void PhysicsWorld::UpdateDamping(Body& body) {
  body.object_->rigid->setDamping(body.LinearDamping(), body.AngularDamping());
}

glm::vec3 PhysicsWorld::Velocity(const Body& body) const {
  return Glm(body.object_->rigid->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Body& body, const glm::vec3& velocity) {
  if (!body.object_->Dynamic()) return;
  btRigidBody& rb = *body.object_->rigid;
  rb.setLinearVelocity(Bt(velocity) * rb.getLinearFactor());
}

glm::vec3 PhysicsWorld::AngularVelocity(const Body& body) const {
  return Glm(body.object_->rigid->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(Body& body, const glm::vec3& velocity) {
  if (!body.object_->Dynamic()) return;
  btRigidBody& rb = *body.object_->rigid;
  rb.setAngularVelocity(Bt(velocity) * rb.getAngularFactor());
}

void PhysicsWorld::AddForce(Body& body, const glm::vec3& force, Body::ForceMode mode) {
  if (!body.object_->Dynamic()) return;
  btRigidBody& rb = *body.object_->rigid;
  switch (mode) {
    case Body::ForceMode::Force:
      rb.applyCentralForce(Bt(force));
      break;
    case Body::ForceMode::Impulse:
      rb.applyCentralImpulse(Bt(force));
      break;
    case Body::ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + Bt(force) * rb.getLinearFactor());
      break;
  }
}

void PhysicsWorld::AddTorque(Body& body, const glm::vec3& torque, Body::ForceMode mode) {
  if (!body.object_->Dynamic()) return;
  btRigidBody& rb = *body.object_->rigid;
  switch (mode) {
    case Body::ForceMode::Force:
      rb.applyTorque(Bt(torque));
      break;
    case Body::ForceMode::Impulse:
      rb.applyTorqueImpulse(Bt(torque));
      break;
    case Body::ForceMode::VelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() + Bt(torque) * rb.getAngularFactor());
      break;
  }
}

float PhysicsWorld::SurfaceDistance(const Body& body, const glm::vec3& point) const {
  const PhysicsObject& obj = *body.object_;
  const btTransform& t = obj.rigid->getWorldTransform();
  if (!obj.shape || !obj.shape->isConvex()) return (Bt(point) - t.getOrigin()).length();
  btGjkEpaSolver2::sResults results;
  const btScalar d = btGjkEpaSolver2::SignedDistance(
      Bt(point), 0.0f, static_cast<const btConvexShape*>(obj.shape.get()), t, results);
  return std::max(0.0f, d);
}

glm::vec3 PhysicsWorld::CenterOfMass(const Body& body) const {
  return Glm(body.object_->rigid->getCenterOfMassPosition());
}

}  // namespace plk
