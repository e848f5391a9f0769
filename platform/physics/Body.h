#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace plk {

class Collider;
class PhysicsWorld;
struct PhysicsObject;

// A rigid body on a scene node. Its shape is the collider on the same node (none: it moves but
// touches nothing). Gravity pulls it along world -y. While awake and dynamic the physics moves it
// and writes its pose to the node after every step; a node moved by code (or carried by a moving
// parent) moves the body with it at the next step.
//
// Sleep: bodies never fall asleep by themselves. Sleep() stops a body where it is, with zero
// velocity; a sleeping body is carried by its node like a kinematic collider and stays at rest
// until a force, a torque, a non-zero velocity, WakeUp(), a solid contact beginning with an awake
// body, or the end of one of its solid contacts wakes it (a contact with the collider carrying it
// does not end while it sleeps: see KeepsCarriedContacts).
//
// Settings may be changed at any time; forces and velocities only act while the body is active.
class Body final : public Component {
 public:
  enum class ForceMode : uint8_t {
    Force,           // continuous, spread over the next step (mass matters)
    Impulse,         // an instantaneous change of momentum (mass matters)
    VelocityChange,  // an instantaneous change of velocity (mass ignored)
  };
  enum class Detection : uint8_t {
    Discrete,           // tested at each step's poses; fast thin things may pass through
    ContinuousDynamic,  // the motion between steps is swept, so thin walls stop it
  };
  // Axes the physics may not move or turn the body along, as world axes.
  enum Constraint : uint8_t {
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
  };

  explicit Body(float mass = 1.0f) : mass_(mass) {}
  ~Body() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);
  // A kinematic body is moved only through its node and pushes dynamic bodies out of its way.
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  Detection CollisionDetection() const { return detection_; }
  void SetCollisionDetection(Detection detection);
  uint8_t Constraints() const { return constraints_; }
  void SetConstraints(uint8_t constraints);
  // Fractions of linear and angular velocity lost per second.
  float LinearDamping() const { return linearDamping_; }
  float AngularDamping() const { return angularDamping_; }
  void SetDamping(float linear, float angular);

  // Zero while sleeping or inactive.
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& radiansPerSecond);
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `center`, as seen from a point `upwardsModifier` below it (so a positive
  // modifier lifts). Full strength at the centre, falling linearly to zero at `radius` from it
  // (measured to the body's surface); nothing beyond. A radius of 0 pushes at full strength at
  // any distance.
  void AddExplosionForce(float force, const glm::vec3& center, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return sleeping_; }
  // A sleeping body whose node hangs below a collider it touches is carried by that collider and
  // cannot part from it, so with this on (the default) that contact is kept until the body wakes,
  // its ContactStay carrying no points on steps where Bullet, having measured before the carrier
  // moved, found none. Off, the contact ends (and wakes the body) as soon as its points are lost.
  bool KeepsCarriedContacts() const { return keepsCarriedContacts_; }
  void SetKeepsCarriedContacts(bool keep) { keepsCarriedContacts_ = keep; }

  // World rotation of the body; setting it turns the node, and the body follows at the next step.
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& rotation);

  // As a Collider: made on an inactive node, it is built and parked at once.
  void Created() final;
  void Enabled() final;
  void Disabled() final;

 private:
  friend class PhysicsWorld;
  float mass_;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  Detection detection_ = Detection::Discrete;
  uint8_t constraints_ = 0;
  bool kinematic_ = false;
  bool sleeping_ = false;
  bool keepsCarriedContacts_ = true;  // see KeepsCarriedContacts()
  PhysicsWorld* world_ = nullptr;     // set while registered
  PhysicsObject* object_ = nullptr;
};

}  // namespace plk
