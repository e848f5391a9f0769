/*
 * Passes a collider's activation and settings on to the scene's PhysicsWorld. While world_ is set,
 * a changed setting reaches the physics at once; otherwise the setters only store it. Setting an
 * equal value does nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace plk {

// Still registered when it was parked (node deactivated or collider switched off) before.
Collider::~Collider() {
  if (world_) world_->Forget(*object_);
}

// Leaves an active node to Enabled(), and builds nothing ahead for a collider that is switched
// off.
void Collider::Created() {
  if (Node().ActiveInScene() || !IsEnabled()) return;
  if (PhysicsWorld* world = GetScene().GetSystem<PhysicsWorld>()) world->Prepare(*this);
}

void Collider::Enabled() {
  if (PhysicsWorld* world = GetScene().GetSystem<PhysicsWorld>()) world->Add(*this);
}

void Collider::Disabled() {
  if (world_) world_->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  if (world_) world_->UpdateTrigger(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
  if (center == center_) return;
  center_ = center;
  if (world_) world_->UpdateCenter(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->Rebuild(*this);
}

}  // namespace plk
