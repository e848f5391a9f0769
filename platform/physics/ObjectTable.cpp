#include "platform/physics/ObjectTable.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <new>

#include "platform/engine/SceneNode.h"
#include "platform/physics/BodyMotion.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/NodePose.h"

namespace plk {
namespace {

// Broadphase groups: colliders without a Body only ever meet bodies.
constexpr int kBodyGroup = 1;
constexpr int kFixedGroup = 2;

// Where Bullet holds the object when its node stands at `pose`: the shape sits at the
// collider's centre.
btTransform PhysicsPose(const PhysicsObject& obj, const Pose& pose) {
  btTransform t(pose.rotated ? btMatrix3x3(pose.rotation) : btMatrix3x3::getIdentity(),
                pose.position);
  if (obj.offset != glm::vec3(0.0f)) t.getOrigin() += t.getBasis() * Bt(obj.offset * obj.scale);
  return t;
}

}  // namespace

ObjectTable::ObjectTable(btDiscreteDynamicsWorld& world) : world_(world) {}

ObjectTable::~ObjectTable() {
  for (auto& o : objects_)
    if (o->rigid) world_.removeRigidBody(o->rigid.get());
}

PhysicsObject& ObjectTable::Create(SceneNode& node) {
  objects_.push_back(std::make_unique<PhysicsObject>());
  PhysicsObject& obj = *objects_.back();
  obj.node = &node;
  obj.slot = objects_.size() - 1;
  tracked_.push_back({&node, 0, &obj});
  return obj;
}

void ObjectTable::Delete(PhysicsObject& obj) { Park(obj); }

std::unique_ptr<PhysicsObject> ObjectTable::Park(PhysicsObject& obj) {
  world_.removeRigidBody(obj.rigid.get());
  const size_t slot = obj.slot;
  std::unique_ptr<PhysicsObject> parked = std::move(objects_[slot]);
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(slot));
  tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(slot));
  for (size_t i = slot; i < objects_.size(); ++i) objects_[i]->slot = i;
  return parked;
}

PhysicsObject& ObjectTable::Readmit(std::unique_ptr<PhysicsObject> obj) {
  obj->slot = objects_.size();
  obj->moving = false;  // as a new object: it rests until moved
  tracked_.push_back({obj->node, 0, obj.get()});
  objects_.push_back(std::move(obj));
  return *objects_.back();
}

void ObjectTable::Shape(PhysicsObject& obj, const glm::vec3& scale) {
  const bool forBody = obj.body != nullptr;
  if (obj.shape && obj.collider && obj.shapeVersion == obj.collider->shapeVersion_ &&
      obj.shapeForBody == forBody && obj.scale == scale)
    return;
  obj.scale = scale;
  BuildShape(obj);
  obj.shapeVersion = obj.collider ? obj.collider->shapeVersion_ : 0;
  obj.shapeForBody = forBody;
}

void ObjectTable::Build(PhysicsObject& obj) {
  btVector3 velocity(0, 0, 0);
  btVector3 spin(0, 0, 0);
  if (obj.rigid && obj.rigid->isInWorld()) {
    velocity = obj.rigid->getLinearVelocity();
    spin = obj.rigid->getAngularVelocity();
    world_.removeRigidBody(obj.rigid.get());
  }
  tracked_[obj.slot].stamp = obj.node->TransformStamp();
  const Pose pose = PoseOf(*obj.node);
  obj.offset = obj.collider ? obj.collider->Center() : glm::vec3(0.0f);
  Shape(obj, AbsScale(pose));

  btCollisionShape* shape = obj.shape ? obj.shape.get() : &emptyShape_;
  // Bodies are created dynamic so that Bullet lists them as movable; ApplyMotion then makes
  // them kinematic while they sleep.
  const float mass = obj.body ? obj.body->Mass() : 0.0f;
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape);
  info.m_startWorldTransform = PhysicsPose(obj, pose);
  if (obj.rigid) {
    // Out of the world, nothing refers to it: a fresh body in the same memory.
    obj.rigid->~btRigidBody();
    new (obj.rigid.get()) btRigidBody(info);
  } else {
    obj.rigid = std::make_unique<btRigidBody>(info);
  }
  btRigidBody& rb = *obj.rigid;
  rb.setUserPointer(&obj);
  int flags = rb.getCollisionFlags();
  if (!obj.body) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (obj.collider && obj.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rb.setCollisionFlags(flags);

  const bool solid = obj.shape != nullptr;
  if (obj.body) {
    world_.addRigidBody(&rb, kBodyGroup, solid ? kBodyGroup | kFixedGroup : 0);
    rb.setDamping(obj.body->LinearDamping(), obj.body->AngularDamping());
    ApplyConstraints(obj);
    ApplyMotion(obj, world_.getGravity());
    ApplyCcd(obj);
    if (obj.Dynamic()) {
      rb.setLinearVelocity(velocity);
      rb.setAngularVelocity(spin);
    }
  } else {
    world_.addRigidBody(&rb, kFixedGroup, solid ? kBodyGroup : 0);
    // Never moved, it rests like a static part; once moved it stays awake.
    if (obj.moving) rb.forceActivationState(DISABLE_DEACTIVATION);
  }
}

void ObjectTable::AddBody(PhysicsObject& obj) { bodies_.push_back(&obj); }

void ObjectTable::RemoveBody(PhysicsObject& obj) {
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &obj));
}

void ObjectTable::Resync(PhysicsObject& obj) { tracked_[obj.slot].stamp = 0; }

void ObjectTable::Rescale(PhysicsObject& obj, const glm::vec3& scale) {
  ScaleShape(obj, scale);
  if (obj.body && obj.shape) {
    ApplyMotion(obj, world_.getGravity());
    ApplyCcd(obj);
  }
}

void ObjectTable::SyncFromNodes() {
  for (Tracked& t : tracked_) {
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

void ObjectTable::SyncToNodes() {
  for (PhysicsObject* o : bodies_) {
    PhysicsObject& obj = *o;
    if (!obj.Dynamic()) continue;
    const btTransform& t = obj.rigid->getWorldTransform();
    const glm::quat r = Glm(t.getRotation());
    obj.node->SetRotation(r);
    obj.node->SetPosition(Glm(t.getOrigin()) - r * (obj.offset * obj.scale));
    tracked_[obj.slot].stamp = obj.node->TransformStamp();
  }
}

}  // namespace plk
