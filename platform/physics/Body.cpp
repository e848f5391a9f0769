/*
 * Holds a rigid body's settings and passes changes on to the PhysicsWorld while world_ is set;
 * without it, setters only store their value and forces are dropped. Enabled and Disabled add the
 * body to the world and remove it. Sleep is tracked here: a sleeping body reports zero velocity,
 * and a force or non-zero velocity wakes it first.
 */
#include "platform/physics/Body.h"

#include <cassert>
#include <glm/geometric.hpp>

#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace plk {

// Still registered only when its node was deactivated before being destroyed.
Body::~Body() {
  if (world_) world_->Forget(*object_);
}

void Body::Created() {
  // Active bodies are left to Enabled. This path serves bodies created under an inactive parent,
  // such as the copies of a TemplatePool.
  if (Node().ActiveInScene() || !IsEnabled()) return;
  if (PhysicsWorld* world = GetScene().GetSystem<PhysicsWorld>()) world->Prepare(*this);
}

void Body::Enabled() {
  // Reset before Add, so a body put to sleep before it was disabled comes back awake.
  sleeping_ = false;
  if (PhysicsWorld* world = GetScene().GetSystem<PhysicsWorld>()) world->Add(*this);
}

void Body::Disabled() {
  if (world_) world_->Remove(*this);
}

void Body::SetMass(float mass) {
  assert(mass > 0.0f && "a body needs a positive mass");
  if (mass == mass_) return;
  mass_ = mass;
  if (world_) world_->UpdateMass(*this);
}

void Body::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (world_) world_->UpdateMotion(*this);
}

void Body::SetCollisionDetection(Detection detection) {
  if (detection == detection_) return;
  detection_ = detection;
  if (world_) world_->UpdateDetection(*this);
}

void Body::SetConstraints(uint8_t constraints) {
  if (constraints == constraints_) return;
  constraints_ = constraints;
  if (world_) world_->UpdateConstraints(*this);
}

void Body::SetDamping(float linear, float angular) {
  linearDamping_ = linear;
  angularDamping_ = angular;
  if (world_) world_->UpdateDamping(*this);
}

glm::vec3 Body::Velocity() const {
  return world_ && !sleeping_ ? world_->Velocity(*this) : glm::vec3(0.0f);
}

void Body::SetVelocity(const glm::vec3& velocity) {
  if (!world_) return;
  if (sleeping_) {
    // Setting zero on a sleeping body changes nothing, so it is not woken for it.
    if (velocity == glm::vec3(0.0f)) return;
    WakeUp();
  }
  world_->SetVelocity(*this, velocity);
}

glm::vec3 Body::AngularVelocity() const {
  return world_ && !sleeping_ ? world_->AngularVelocity(*this) : glm::vec3(0.0f);
}

void Body::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
  if (!world_) return;
  if (sleeping_) {
    if (radiansPerSecond == glm::vec3(0.0f)) return;
    WakeUp();
  }
  world_->SetAngularVelocity(*this, radiansPerSecond);
}

void Body::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!world_ || force == glm::vec3(0.0f)) return;
  WakeUp();
  world_->AddForce(*this, force, mode);
}

void Body::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!world_ || torque == glm::vec3(0.0f)) return;
  WakeUp();
  world_->AddTorque(*this, torque, mode);
}

// The push fades linearly with the distance to the body's surface: force 100, radius 4 and
// distance 1 give 75. A radius of 0 or less means full force at any distance.
void Body::AddExplosionForce(float force, const glm::vec3& center, float radius,
                             float upwardsModifier, ForceMode mode) {
  if (!world_) return;
  float strength = force;
  if (radius > 0.0f) {
    const float distance = world_->SurfaceDistance(*this, center);
    if (distance >= radius) return;
    strength *= 1.0f - distance / radius;
  }
  // Lowering the centre tilts the push upward without changing its strength. With the blast at the
  // origin, a modifier of 4 and the body at (3, 0, 0), the direction is (0.6, 0.8, 0).
  const glm::vec3 seenFrom = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
  const glm::vec3 away = world_->CenterOfMass(*this) - seenFrom;
  const float length = glm::length(away);
  // A body right at the centre is blown straight up.
  const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(direction * strength, mode);
}

void Body::Sleep() {
  if (!world_ || sleeping_) return;
  // Set before UpdateMotion, which is handed only the body and no new state.
  sleeping_ = true;
  world_->UpdateMotion(*this);
}

void Body::WakeUp() {
  if (!sleeping_) return;
  sleeping_ = false;
  if (world_) world_->UpdateMotion(*this);
}

glm::quat Body::Rotation() const { return Node().Rotation(); }

void Body::SetRotation(const glm::quat& rotation) { Node().SetRotation(rotation); }

}  // namespace plk
