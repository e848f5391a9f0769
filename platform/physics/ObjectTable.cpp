#include "platform/physics/ObjectTable.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/DrawnPoses.h"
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

// Puts `slot` into the sorted `slots`, once.
void InsertSlot(std::vector<uint32_t>& slots, uint32_t slot) {
  const auto at = std::lower_bound(slots.begin(), slots.end(), slot);
  if (at == slots.end() || *at != slot) slots.insert(at, slot);
}

void EraseSlot(std::vector<uint32_t>& slots, uint32_t slot) {
  const auto at = std::lower_bound(slots.begin(), slots.end(), slot);
  if (at != slots.end() && *at == slot) slots.erase(at);
}

int Group(const PhysicsObject& obj) { return obj.body ? kBodyGroup : kFixedGroup; }

// The groups the object meets: none without a shape.
int Mask(const PhysicsObject& obj) {
  if (!obj.shape) return 0;
  return obj.body ? kBodyGroup | kFixedGroup : kBodyGroup;
}

}  // namespace

ObjectTable::ObjectTable(btDiscreteDynamicsWorld& world) : world_(world) {}

ObjectTable::~ObjectTable() {
  for (auto& o : objects_)
    if (o->inWorld) world_.removeRigidBody(o->rigid.get());
}

PhysicsObject& ObjectTable::Create(SceneNode& node) {
  objects_.push_back(std::make_unique<PhysicsObject>());
  PhysicsObject& obj = *objects_.back();
  obj.node = &node;
  obj.slot = objects_.size() - 1;
  tracked_.push_back({&node, 0, &obj});
  // Made at load with the rest: the live lists then have room for every object there is.
  live_.reserve(objects_.capacity());
  liveBodies_.reserve(objects_.capacity());
  live_.push_back(static_cast<uint32_t>(obj.slot));
  return obj;
}

void ObjectTable::Delete(PhysicsObject& obj) {
  Leave(obj);
  Deaden(obj);
  const size_t slot = obj.slot;
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(slot));
  tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(slot));
  for (size_t i = slot; i < objects_.size(); ++i) objects_[i]->slot = i;
  for (std::vector<uint32_t>* slots : {&live_, &liveBodies_})
    for (uint32_t& s : *slots)
      if (s > slot) --s;
}

void ObjectTable::Build(PhysicsObject& obj) {
  btVector3 velocity(0, 0, 0);
  btVector3 spin(0, 0, 0);
  if (obj.rigid) {
    velocity = obj.rigid->getLinearVelocity();
    spin = obj.rigid->getAngularVelocity();
    Leave(obj);
    obj.rigid.reset();
  }
  tracked_[obj.slot].stamp = obj.node->TransformStamp();
  const Pose pose = poses_.Of(*obj.node);
  obj.scale = AbsScale(pose);
  obj.offset = obj.collider ? obj.collider->Center() : glm::vec3(0.0f);
  BuildShape(obj);

  btCollisionShape* shape = obj.shape ? obj.shape.get() : &emptyShape_;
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
  if (obj.collider && obj.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rb.setCollisionFlags(flags);

  if (obj.body) {
    rb.setDamping(obj.body->LinearDamping(), obj.body->AngularDamping());
    ApplyConstraints(obj);
    ApplyMotion(obj, world_.getGravity());
    ApplyCcd(obj);
    if (obj.Dynamic()) {
      rb.setLinearVelocity(velocity);
      rb.setAngularVelocity(spin);
    }
  } else if (obj.moving) {
    // Never moved, it rests like a static part; once moved it stays awake.
    rb.forceActivationState(DISABLE_DEACTIVATION);
  }
  // Rebuilt while its node is away (its shape changed), it stays parked.
  if (obj.parked)
    HoldStill(obj);
  else
    Join(obj);
}

void ObjectTable::AddBody(PhysicsObject& obj) {
  if (!obj.parked) InsertSlot(liveBodies_, static_cast<uint32_t>(obj.slot));
}

void ObjectTable::RemoveBody(PhysicsObject& obj) {
  EraseSlot(liveBodies_, static_cast<uint32_t>(obj.slot));
}

void ObjectTable::Enliven(PhysicsObject& obj) {
  const auto slot = static_cast<uint32_t>(obj.slot);
  InsertSlot(live_, slot);
  if (obj.body) InsertSlot(liveBodies_, slot);
}

void ObjectTable::Deaden(PhysicsObject& obj) {
  const auto slot = static_cast<uint32_t>(obj.slot);
  EraseSlot(live_, slot);
  EraseSlot(liveBodies_, slot);
}

void ObjectTable::Resync(PhysicsObject& obj) { tracked_[obj.slot].stamp = 0; }

void ObjectTable::Park(PhysicsObject& obj) {
  if (obj.parked) return;
  obj.parked = true;
  Leave(obj);
  Deaden(obj);
  HoldStill(obj);
}

void ObjectTable::Join(PhysicsObject& obj) {
  if (obj.joining || obj.inWorld) return;
  obj.joining = true;
  joining_.push_back(&obj);
}

void ObjectTable::Leave(PhysicsObject& obj) {
  if (obj.joining) {
    obj.joining = false;
    std::erase(joining_, &obj);
    return;
  }
  if (!obj.inWorld) return;
  obj.inWorld = false;
  // Its pairs go with its proxy, contacts and all: whatever rested on it rests on nothing now.
  world_.removeRigidBody(obj.rigid.get());
}

void ObjectTable::JoinWaiting() {
  for (PhysicsObject* o : joining_) {
    PhysicsObject& obj = *o;
    obj.joining = false;
    obj.inWorld = true;
    btRigidBody& rb = *obj.rigid;
    // Bullet lists an object as movable only when it is not static as it joins, and a body at
    // rest is massless: it is listed as a body all the same, or it would never move once woken.
    const int flags = rb.getCollisionFlags();
    if (obj.body) rb.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
    // A proxy joining the broadphase is tested against every other at once, so its contacts
    // are found in the step under way.
    world_.addRigidBody(&rb, Group(obj), Mask(obj));
    rb.setCollisionFlags(flags);
  }
  joining_.clear();
}

void ObjectTable::HoldStill(PhysicsObject& obj) {
  if (obj.body) {
    ApplyMotion(obj, world_.getGravity());
    return;
  }
  btRigidBody& rb = *obj.rigid;
  const btVector3 zero(0, 0, 0);
  rb.setLinearVelocity(zero);
  rb.setAngularVelocity(zero);
  rb.setInterpolationLinearVelocity(zero);
  rb.setInterpolationAngularVelocity(zero);
}

void ObjectTable::Unpark(PhysicsObject& obj) {
  obj.parked = false;
  Enliven(obj);
  btRigidBody& rb = *obj.rigid;
  tracked_[obj.slot].stamp = obj.node->TransformStamp();
  const Pose pose = poses_.Of(*obj.node);
  const glm::vec3 scale = AbsScale(pose);
  if (scale != obj.scale) Rescale(obj, scale);
  // Placed, not moved there: no velocity from the jump.
  const btTransform t = PhysicsPose(obj, pose);
  rb.setWorldTransform(t);
  rb.setInterpolationWorldTransform(t);
  // A collider without a Body rests again like a static part as it joins, unless it has moved.
  if (obj.body) ApplyMotion(obj, world_.getGravity());
  Join(obj);
}

void ObjectTable::Rescale(PhysicsObject& obj, const glm::vec3& scale) {
  ScaleShape(obj, scale);
  if (obj.body && obj.shape) {
    ApplyMotion(obj, world_.getGravity());
    ApplyCcd(obj);
  }
}

void ObjectTable::SyncFromNodes() {
  for (const uint32_t slot : live_) {
    Tracked& t = tracked_[slot];
    const uint64_t stamp = t.node->TransformStamp();
    if (stamp == t.stamp) continue;
    t.stamp = stamp;
    PhysicsObject& obj = *t.object;
    const Pose nodePose = poses_.Of(*obj.node);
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
  for (const uint32_t slot : liveBodies_) {
    PhysicsObject& obj = *tracked_[slot].object;
    if (!obj.Dynamic()) continue;
    const btTransform& t = obj.rigid->getWorldTransform();
    const glm::quat r = Glm(t.getRotation());
    obj.previousPosition = obj.node->Position();
    obj.previousRotation = obj.node->Rotation();
    obj.node->SetRotation(r);
    obj.node->SetPosition(Glm(t.getOrigin()) - r * (obj.offset * obj.scale));
    tracked_[slot].stamp = obj.node->TransformStamp();
  }
}

void ObjectTable::CollectDrawnPoses(float fraction, DrawnPoses& out) const {
  // At most one shift an object, parked ones counted: they come back all through a run, but
  // objects are made at load, so this grows only after a load.
  out.Reserve(objects_.size());
  for (const uint32_t slot : liveBodies_) {
    const PhysicsObject& obj = *tracked_[slot].object;
    // Not yet stepped, or moved by code since: the stepped pose is the one to draw.
    if (!obj.Dynamic() || tracked_[slot].stamp != obj.node->TransformStamp()) continue;
    const glm::vec3 at = obj.node->Position();
    const glm::quat turn = obj.node->Rotation();
    const glm::vec3 drawnAt = glm::mix(obj.previousPosition, at, fraction);
    const glm::quat drawnTurn = glm::slerp(obj.previousRotation, turn, fraction);
    const glm::mat4 shift = glm::translate(glm::mat4(1.0f), drawnAt) *
                            glm::mat4_cast(drawnTurn * glm::inverse(turn)) *
                            glm::translate(glm::mat4(1.0f), -at);
    out.Add(*obj.node, shift);
  }
}

}  // namespace plk
