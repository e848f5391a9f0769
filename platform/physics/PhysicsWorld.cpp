#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"

namespace plk {
namespace {

// Broadphase groups: colliders without a Body only ever meet bodies.
constexpr int kBodyGroup = 1;
constexpr int kFixedGroup = 2;

// Hulls are inflated by their margin; keep it small so pieces rest visibly on what they touch.
constexpr btScalar kHullMargin = 0.01f;
constexpr btScalar kBoxMargin = 0.04f;
constexpr int kMaxPointsPerManifold = 4;

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat Glm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// A node's world placement, composed in one walk up its parents with the same arithmetic as
// SceneNode's Position(), Rotation() and LossyScale(), in Bullet's inlined math rather than
// through 4x4 matrices, and skipping the identity rotations and unit scales most nodes have.
struct Pose {
  btVector3 position{0, 0, 0};
  btQuaternion rotation = btQuaternion::getIdentity();
  btVector3 scale{1, 1, 1};
  bool rotated = false;  // rotation is not the identity
};

struct ParentPose : Pose {
  btMatrix3x3 linear = btMatrix3x3::getIdentity();  // the chain's rotation and scale
  bool plain = true;                                // linear is the identity
};

bool IsIdentity(const glm::quat& q) { return q.w == 1.0f && q.x == 0 && q.y == 0 && q.z == 0; }
bool IsUnit(const glm::vec3& s) { return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f; }

void Compose(Pose& p, const ParentPose& parent, const SceneNode& node) {
  const btVector3 local = Bt(node.LocalPosition());
  p.position += parent.plain ? local : parent.linear * local;
  if (!IsIdentity(node.LocalRotation())) {
    p.rotation *= Bt(node.LocalRotation());
    p.rotated = true;
  }
  if (!IsUnit(node.LocalScale())) p.scale *= Bt(node.LocalScale());
}

ParentPose ChainPose(const SceneNode& node) {
  ParentPose p;
  if (const SceneNode* parent = node.Parent()) p = ChainPose(*parent);
  Compose(p, p, node);
  const bool rotated = !IsIdentity(node.LocalRotation());
  const bool scaled = !IsUnit(node.LocalScale());
  if (rotated || scaled) {
    btMatrix3x3 local =
        rotated ? btMatrix3x3(Bt(node.LocalRotation())) : btMatrix3x3::getIdentity();
    if (scaled) local = local.scaled(Bt(node.LocalScale()));
    p.linear = p.plain ? local : p.linear * local;
    p.plain = false;
  }
  return p;
}

Pose PoseOf(const SceneNode& node) {
  Pose p;
  if (const SceneNode* parent = node.Parent()) {
    const ParentPose chain = ChainPose(*parent);
    p = chain;
    Compose(p, chain, node);
  } else {
    Compose(p, ParentPose(), node);
  }
  return p;
}

glm::vec3 AbsScale(const Pose& p) { return glm::abs(Glm(p.scale)); }

bool Accepts(const Collider& collider, uint32_t layerMask, bool includeTriggers) {
  return (layerMask & LayerBit(collider.Node().Layer())) != 0 &&
         (includeTriggers || !collider.IsTrigger());
}

}  // namespace

// One Bullet object: a collider without a Body, or a Body with the collider of its node (or none).
struct PhysicsObject {
  SceneNode* node = nullptr;
  Collider* collider = nullptr;
  Body* body = nullptr;

  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  float sphereRadius = 0.0f;  // unscaled
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::unique_ptr<btBvhTriangleMeshShape> meshShape;
  std::unique_ptr<btCollisionShape> shape;  // null: touches nothing
  std::unique_ptr<btRigidBody> rigid;

  glm::vec3 scale{1.0f};   // the node's world scale the shape was built for
  glm::vec3 offset{0.0f};  // the collider's centre in node space
  size_t slot = 0;         // index in the world's lists
  bool moving = false;     // a collider without a Body that has moved: kept awake for its velocity
  bool parked = false;     // its node is inactive: kept in Bullet, out of every pair and query

  // Moved by the solver: an active Body that is neither kinematic nor asleep.
  bool Dynamic() const { return body && !parked && !body->IsKinematic() && !body->IsSleeping(); }
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // The tree finds pairs once every bound has moved, so things moving together never part
  // (sweep and prune, moving them one by one, drops and re-adds their pairs).
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;
  btSphereShape probeShape{1.0f};
  btCollisionObject probe;

  // The node transform stamp each object was last synced with (0 forces a sync), packed apart
  // from the objects so that the per-step scan for moved nodes reads little memory.
  struct Tracked {
    const SceneNode* node = nullptr;
    uint64_t stamp = 0;
    PhysicsObject* object = nullptr;
  };
  std::vector<std::unique_ptr<PhysicsObject>> objects;  // registration order
  std::vector<Tracked> tracked;                         // the same order
  std::vector<PhysicsObject*> bodies;                   // those of them with a Body
  ContactTracker contacts;
  uint32_t nextSerial = 1;

  Impl() {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Only awake objects get their bounds refreshed: whatever moves is made awake first.
    world.setForceUpdateAllAabbs(false);
    probe.setCollisionShape(&probeShape);
  }
  ~Impl() {
    for (auto& o : objects)
      if (o->rigid) world.removeRigidBody(o->rigid.get());
  }

  static btTransform PhysicsPose(const PhysicsObject& obj, const Pose& pose) {
    btTransform t(pose.rotated ? btMatrix3x3(pose.rotation) : btMatrix3x3::getIdentity(),
                  pose.position);
    if (obj.offset != glm::vec3(0.0f)) t.getOrigin() += t.getBasis() * Bt(obj.offset * obj.scale);
    return t;
  }

  void BuildShape(PhysicsObject& obj) {
    obj.shape.reset();
    obj.meshShape.reset();
    obj.meshData.reset();
    if (!obj.collider) return;
    const ColliderShape desc = obj.collider->Shape();
    obj.kind = desc.kind;
    const btVector3 scale = Bt(obj.scale);
    // A Body cannot carry a concave mesh: it collides as the hull of the mesh's vertices.
    const bool hull = desc.kind == ColliderShape::Kind::Convex ||
                      (desc.kind == ColliderShape::Kind::Mesh && obj.body);
    if (desc.kind == ColliderShape::Kind::Box) {
      auto box = std::make_unique<btBoxShape>(Bt(desc.size * 0.5f));
      box->setLocalScaling(scale);
      const glm::vec3 half = glm::abs(desc.size) * 0.5f * obj.scale;
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
      obj.shape = std::move(box);
    } else if (desc.kind == ColliderShape::Kind::Sphere) {
      obj.sphereRadius = desc.radius;
      const float s = std::max({obj.scale.x, obj.scale.y, obj.scale.z});
      obj.shape = std::make_unique<btSphereShape>(desc.radius * s);
    } else if (hull) {
      if (desc.points.empty()) return;
      obj.kind = ColliderShape::Kind::Convex;
      auto convex = std::make_unique<btConvexHullShape>(&desc.points[0].x,
                                                        static_cast<int>(desc.points.size()),
                                                        static_cast<int>(sizeof(glm::vec3)));
      convex->setMargin(kHullMargin);
      convex->setLocalScaling(scale);
      obj.shape = std::move(convex);
    } else {
      if (desc.indices.size() < 3 || desc.points.empty()) return;
      // The arrays stay the collider's; it rebuilds this shape whenever it replaces them.
      obj.meshData = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(desc.indices.size() / 3),
          reinterpret_cast<int*>(const_cast<uint32_t*>(desc.indices.data())),
          static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(desc.points.size()),
          const_cast<btScalar*>(&desc.points[0].x), static_cast<int>(sizeof(glm::vec3)));
      obj.meshShape = std::make_unique<btBvhTriangleMeshShape>(obj.meshData.get(), true);
      obj.shape = std::make_unique<btScaledBvhTriangleMeshShape>(obj.meshShape.get(), scale);
    }
  }

  void Rescale(PhysicsObject& obj, const glm::vec3& scale) {
    obj.scale = scale;
    if (!obj.shape) return;
    if (obj.kind == ColliderShape::Kind::Sphere) {
      static_cast<btSphereShape*>(obj.shape.get())
          ->setUnscaledRadius(obj.sphereRadius * std::max({scale.x, scale.y, scale.z}));
    } else {
      obj.shape->setLocalScaling(Bt(scale));
    }
    if (obj.body) {
      ApplyMotion(obj);
      ApplyCcd(obj);
    }
  }

  // (Re)creates the Bullet object from the collider and body it stands for.
  void Build(PhysicsObject& obj) {
    btVector3 velocity(0, 0, 0);
    btVector3 spin(0, 0, 0);
    if (obj.rigid) {
      velocity = obj.rigid->getLinearVelocity();
      spin = obj.rigid->getAngularVelocity();
      world.removeRigidBody(obj.rigid.get());
      obj.rigid.reset();
    }
    tracked[obj.slot].stamp = obj.node->TransformStamp();
    const Pose pose = PoseOf(*obj.node);
    obj.scale = AbsScale(pose);
    obj.offset = obj.collider ? obj.collider->Center() : glm::vec3(0.0f);
    BuildShape(obj);

    btCollisionShape* shape = obj.shape ? obj.shape.get() : &emptyShape;
    // Bodies are created dynamic so that Bullet lists them as movable; ApplyMotion then makes
    // them kinematic while they sleep.
    const float mass = obj.body ? obj.body->Mass() : 0.0f;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape);
    info.m_startWorldTransform = PhysicsPose(obj, pose);
    obj.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *obj.rigid;
    rb.setUserPointer(&obj);
    int flags = rb.getCollisionFlags();
    if (!obj.body) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (obj.collider && obj.collider->IsTrigger())
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);

    if (obj.body) {
      world.addRigidBody(&rb, kBodyGroup, Mask(obj));
      rb.setDamping(obj.body->LinearDamping(), obj.body->AngularDamping());
      ApplyConstraints(obj);
      ApplyMotion(obj);
      ApplyCcd(obj);
      if (obj.Dynamic()) {
        rb.setLinearVelocity(velocity);
        rb.setAngularVelocity(spin);
      }
    } else {
      world.addRigidBody(&rb, kFixedGroup, Mask(obj));
      // Never moved, it rests like a static part; once moved it stays awake.
      if (obj.moving) rb.forceActivationState(DISABLE_DEACTIVATION);
    }
    // A parked object rebuilt (its shape changed while its node was away) stays parked.
    if (obj.parked) {
      obj.parked = false;
      Park(obj);
    }
  }

  static int Mask(const PhysicsObject& obj) {
    if (!obj.shape) return 0;
    return obj.body ? kBodyGroup | kFixedGroup : kBodyGroup;
  }

  // An object whose node goes inactive stays in the Bullet world, held still and filtered out of
  // every pair: removing it and adding it back would allocate in Bullet's broadphase each time,
  // and pooled objects come and go all through a run. It stays awake so that its bounds stay in
  // the broadphase's moving set, whose updates allocate nothing.
  void Park(PhysicsObject& obj) {
    if (obj.parked) return;
    obj.parked = true;
    if (obj.collider) contacts.Remove(obj.collider->serial_);
    btRigidBody& rb = *obj.rigid;
    btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    world.getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    if (obj.body) ApplyMotion(obj);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  }

  void Unpark(PhysicsObject& obj) {
    obj.parked = false;
    if (obj.collider) obj.collider->serial_ = nextSerial++;
    btRigidBody& rb = *obj.rigid;
    tracked[obj.slot].stamp = obj.node->TransformStamp();
    const Pose pose = PoseOf(*obj.node);
    const glm::vec3 scale = AbsScale(pose);
    if (scale != obj.scale) Rescale(obj, scale);
    // Placed, not moved there: no velocity from the jump.
    const btTransform t = PhysicsPose(obj, pose);
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    if (obj.body)
      ApplyMotion(obj);
    else
      rb.forceActivationState(obj.moving ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = obj.body ? kBodyGroup : kFixedGroup;
    proxy->m_collisionFilterMask = Mask(obj);
    // The broadphase looks for a proxy's pairs only when it leaves its old bounds: send it away
    // and back so that it finds them now.
    const btVector3 away(1e9f, 1e9f, 1e9f);
    world.getBroadphase()->setAabb(proxy, away, away, &dispatcher);
    world.updateSingleAabb(&rb);
  }

  // Mass, kinematic flag and velocities for the body's current mode.
  void ApplyMotion(PhysicsObject& obj) {
    btRigidBody& rb = *obj.rigid;
    const btVector3 zero(0, 0, 0);
    if (obj.Dynamic()) {
      btVector3 inertia(0, 0, 0);
      if (obj.shape) obj.shape->calculateLocalInertia(obj.body->Mass(), inertia);
      const bool wasKinematic = rb.isKinematicObject();
      rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      rb.setMassProps(obj.body->Mass(), inertia);
      rb.setGravity(world.getGravity());
      rb.updateInertiaTensor();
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
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setInterpolationLinearVelocity(zero);
    rb.setInterpolationAngularVelocity(zero);
    // Bodies never fall asleep on their own: sleep is the game's to decide.
    rb.forceActivationState(DISABLE_DEACTIVATION);
  }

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
    if (!(c & Body::FreezePositionX)) inner = std::min(inner, half.x());
    if (!(c & Body::FreezePositionY)) inner = std::min(inner, half.y());
    if (!(c & Body::FreezePositionZ)) inner = std::min(inner, half.z());
    if (inner == BT_LARGE_FLOAT) inner = std::min({half.x(), half.y(), half.z()});
    rb.setCcdSweptSphereRadius(0.9f * inner);
    rb.setCcdMotionThreshold(0.9f * inner);
  }

  PhysicsObject& NewObject(SceneNode& node) {
    objects.push_back(std::make_unique<PhysicsObject>());
    PhysicsObject& obj = *objects.back();
    obj.node = &node;
    obj.slot = objects.size() - 1;
    tracked.push_back({&node, 0, &obj});
    return obj;
  }

  void DeleteObject(PhysicsObject& obj) {
    world.removeRigidBody(obj.rigid.get());
    const size_t slot = obj.slot;
    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(slot));
    tracked.erase(tracked.begin() + static_cast<std::ptrdiff_t>(slot));
    for (size_t i = slot; i < objects.size(); ++i) objects[i]->slot = i;
  }

  // Nodes moved by code since the last step carry their objects along.
  void SyncFromNodes() {
    for (Tracked& t : tracked) {
      if (t.object->parked) continue;
      const uint64_t stamp = t.node->TransformStamp();
      if (stamp == t.stamp) continue;
      t.stamp = stamp;
      PhysicsObject& obj = *t.object;
      const Pose nodePose = PoseOf(*obj.node);
      const glm::vec3 scale = AbsScale(nodePose);
      if (scale != obj.scale) Rescale(obj, scale);
      const btTransform pose = PhysicsPose(obj, nodePose);
      btRigidBody& rb = *obj.rigid;
      if (obj.Dynamic()) {
        rb.setCenterOfMassTransform(pose);  // a teleport: the velocity is kept
        continue;
      }
      // A kinematic move: Bullet derives the velocity from it, so contacts push.
      rb.setWorldTransform(pose);
      if (!obj.moving && !obj.body) {
        obj.moving = true;
        rb.forceActivationState(DISABLE_DEACTIVATION);
      }
    }
  }

  void SyncToNodes() {
    for (PhysicsObject* o : bodies) {
      PhysicsObject& obj = *o;
      if (!obj.Dynamic()) continue;
      const btTransform& t = obj.rigid->getWorldTransform();
      const glm::quat r = Glm(t.getRotation());
      obj.node->SetRotation(r);
      obj.node->SetPosition(Glm(t.getOrigin()) - r * (obj.offset * obj.scale));
      tracked[obj.slot].stamp = obj.node->TransformStamp();
    }
  }

  // A pair touches while one of its points lies within the distance at which Bullet drops a
  // point; farther ones are the look-ahead of continuous detection. Points are reported where the
  // bodies now stand, after the solver moved them.
  void CollectContacts() {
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
      contacts.AddTouch(*a->collider, a->collider->serial_, *b->collider, b->collider->serial_,
                        std::span<const ContactPoint>(points, k));
    }
    contacts.EndStep();
  }
};

// --- The world ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
  impl_->SyncFromNodes();
  impl_->world.stepSimulation(dt, 0);
  impl_->SyncToNodes();
  impl_->CollectContacts();
  impl_->contacts.Dispatch();
}

glm::vec3 PhysicsWorld::Gravity() const { return Glm(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->world.setGravity(Bt(gravity));
  for (auto& o : impl_->objects)
    if (o->Dynamic()) o->rigid->setGravity(Bt(gravity));
}

// --- Queries --------------------------------------------------------------------------------

namespace {

struct RayFilter final : btCollisionWorld::ClosestRayResultCallback {
  RayFilter(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), includeTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* obj = static_cast<const PhysicsObject*>(co->getUserPointer());
    return obj && obj->collider && obj->shape && !obj->parked &&
           Accepts(*obj->collider, layerMask, includeTriggers);
  }
  uint32_t layerMask;
  bool includeTriggers;
};

struct OverlapFilter final : btCollisionWorld::ContactResultCallback {
  OverlapFilter(const btCollisionObject& p, uint32_t mask, bool triggers, std::vector<Collider*>& o)
      : probe(p), layerMask(mask), includeTriggers(triggers), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* obj = static_cast<const PhysicsObject*>(co->getUserPointer());
    return obj && obj->collider && obj->shape && !obj->parked &&
           Accepts(*obj->collider, layerMask, includeTriggers);
  }
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (p.getDistance() > 0.0f) return 0.0f;
    const btCollisionObject* other =
        w0->getCollisionObject() == &probe ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = static_cast<const PhysicsObject*>(other->getUserPointer())->collider;
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return 0.0f;
  }
  const btCollisionObject& probe;
  uint32_t layerMask;
  bool includeTriggers;
  std::vector<Collider*>& out;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float length, uint32_t layerMask,
                                                bool includeTriggers) const {
  const float n = glm::length(direction);
  assert(n > 0.0f && "a ray needs a direction");
  if (n <= 0.0f || length <= 0.0f) return std::nullopt;
  const btVector3 from = Bt(origin);
  const btVector3 to = Bt(origin + direction * (length / n));
  RayFilter ray(from, to, layerMask, includeTriggers);
  impl_->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return std::nullopt;
  const auto* obj = static_cast<const PhysicsObject*>(ray.m_collisionObject->getUserPointer());
  RaycastHit hit;
  hit.collider = obj->collider;
  hit.node = obj->node;
  hit.point = Glm(ray.m_hitPointWorld);
  const glm::vec3 normal = Glm(ray.m_hitNormalWorld);
  const float normalLength = glm::length(normal);
  hit.normal = normalLength > 0.0f ? normal / normalLength : normal;
  hit.distance = ray.m_closestHitFraction * length;
  return hit;
}

size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                   bool includeTriggers, std::vector<Collider*>& out) const {
  out.clear();
  Impl& impl = *impl_;
  impl.probeShape.setUnscaledRadius(radius);
  impl.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  OverlapFilter filter(impl.probe, layerMask, includeTriggers, out);
  impl.world.contactTest(&impl.probe, filter);
  std::sort(out.begin(), out.end(),
            [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
  return out.size();
}

// --- Colliders --------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
  assert(&collider.GetScene() == &scene_);
  if (PhysicsObject* parked = collider.object_) {
    // Its node is back, or its Body brought it back first.
    if (parked->parked) Resume(*parked);
    return;
  }
  collider.world_ = this;
  collider.serial_ = impl_->nextSerial++;
  Body* body = collider.Node().GetComponent<Body>();
  PhysicsObject* obj = body && body->object_ ? body->object_ : nullptr;
  assert((!obj || !obj->collider) && "a Body takes one collider on its node");
  if (!obj || obj->collider) obj = &impl_->NewObject(collider.Node());
  obj->collider = &collider;
  collider.object_ = obj;
  collider.body_ = obj->body;
  impl_->Build(*obj);
}

void PhysicsWorld::Remove(Collider& collider) {
  PhysicsObject* obj = collider.object_;
  if (!collider.Node().ActiveInScene()) {
    impl_->Park(*obj);
    return;
  }
  impl_->contacts.Remove(collider.serial_);
  collider.world_ = nullptr;
  collider.object_ = nullptr;
  collider.body_ = nullptr;
  obj->collider = nullptr;
  if (obj->body)
    impl_->Build(*obj);
  else
    impl_->DeleteObject(*obj);
}

void PhysicsWorld::Resume(PhysicsObject& obj) {
  impl_->Unpark(obj);
  // A part switched off while its node was away leaves now, as it would have then.
  if (obj.collider && !obj.collider->IsEnabled()) Remove(*obj.collider);
  if (obj.body && !obj.body->IsEnabled()) Remove(*obj.body);
}

void PhysicsWorld::Forget(PhysicsObject& obj) {
  if (obj.collider) {
    impl_->contacts.Remove(obj.collider->serial_);
    obj.collider->world_ = nullptr;
    obj.collider->object_ = nullptr;
    obj.collider->body_ = nullptr;
  }
  if (obj.body) {
    obj.body->world_ = nullptr;
    obj.body->object_ = nullptr;
    impl_->bodies.erase(std::find(impl_->bodies.begin(), impl_->bodies.end(), &obj));
  }
  impl_->DeleteObject(obj);
}

void PhysicsWorld::Rebuild(Collider& collider) { impl_->Build(*collider.object_); }

void PhysicsWorld::UpdateTrigger(Collider& collider) {
  btRigidBody& rb = *collider.object_->rigid;
  int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rb.setCollisionFlags(flags);
}

void PhysicsWorld::UpdateCenter(Collider& collider) {
  collider.object_->offset = collider.Center();
  impl_->tracked[collider.object_->slot].stamp = 0;
}

// --- Bodies -----------------------------------------------------------------------------------

void PhysicsWorld::Add(Body& body) {
  assert(&body.GetScene() == &scene_);
  if (PhysicsObject* parked = body.object_) {
    if (parked->parked) Resume(*parked);
    impl_->ApplyMotion(*parked);  // Enabled has just woken the body
    return;
  }
  body.world_ = this;
  PhysicsObject* obj = nullptr;
  for (const auto& c : body.Node().Components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (collider && collider->object_ && !collider->object_->body) {
      obj = collider->object_;
      collider->body_ = &body;
      break;
    }
  }
  if (!obj) obj = &impl_->NewObject(body.Node());
  obj->body = &body;
  body.object_ = obj;
  impl_->bodies.push_back(obj);
  impl_->Build(*obj);
}

void PhysicsWorld::Remove(Body& body) {
  PhysicsObject* obj = body.object_;
  if (!body.Node().ActiveInScene()) {
    impl_->Park(*obj);
    return;
  }
  body.world_ = nullptr;
  body.object_ = nullptr;
  obj->body = nullptr;
  impl_->bodies.erase(std::find(impl_->bodies.begin(), impl_->bodies.end(), obj));
  if (obj->collider) {
    obj->collider->body_ = nullptr;
    obj->moving = true;  // it was moving with the body
    impl_->Build(*obj);
  } else {
    impl_->DeleteObject(*obj);
  }
}

void PhysicsWorld::UpdateMass(Body& body) { impl_->ApplyMotion(*body.object_); }
void PhysicsWorld::UpdateMotion(Body& body) { impl_->ApplyMotion(*body.object_); }
void PhysicsWorld::UpdateDetection(Body& body) { impl_->ApplyCcd(*body.object_); }

void PhysicsWorld::UpdateConstraints(Body& body) {
  impl_->ApplyConstraints(*body.object_);
  impl_->ApplyCcd(*body.object_);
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
