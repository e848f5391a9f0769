#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/SceneSystem.h"
#include "platform/physics/Body.h"

namespace plk {

class Collider;
class Scene;
class SceneNode;

// Layer masks select colliders by their node's Layer() (0-31).
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) { return 1u << (layer & 31); }

struct RaycastHit {
  Collider* collider = nullptr;
  SceneNode* node = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // of the surface hit, facing the ray's origin
  float distance = 0.0f;   // from the origin along the ray
};

// The scene's rigid-body physics: add it once with
//   scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
// Colliders and bodies join it by themselves when they become active. Those of a node that goes
// inactive wait inside it, out of every pair and query, so that pooled copies come and go without
// allocating.
//
// Each FixedStep, in order: poses of nodes moved since the last step go into the physics (moving
// kinematic colliders get the velocity of that move); the world steps; awake dynamic bodies write
// their poses to their nodes; contact and trigger events are delivered. Events go out in
// registration order of the colliders involved, to the components of both nodes, each seeing the
// other side: ContactBegin / ContactStay / ContactEnd for solid pairs, TriggerEnter / TriggerStay
// when either collider is a trigger. A pair that touches counts as one contact however many points
// it has. A sleeping body hanging below the collider it touches keeps that contact until it wakes
// (Body::KeepsCarriedContacts), its ContactStay then carrying no points. Handlers may destroy or
// deactivate anything: a collider that leaves the world ends its contacts (the surviving side gets
// ContactEnd in the delivery under way, or else the next one, with a null collider and node when
// the other side was destroyed), and later events of a pair that ended are dropped. Only pairs with
// at least one Body touch: colliders without bodies never meet each other.
//
// Queries see the poses of the last step and of colliders added since.
//
// This class owns the Bullet world and the registration of colliders and bodies, and carries out
// what Body asks of it; shapes, pose sync, queries and contact collection each have their own
// file pair in this folder, none of them seen from outside it.
class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;
  // Step 5: where the awake dynamic bodies are drawn this frame (Scene::Drawn), between their last
  // two steps.
  void LateUpdate() override;

  // Whether colliders on layers `a` and `b` touch (they all do until told otherwise). Set while
  // building the scene: pairs already touching keep their contact.
  void SetLayerCollision(int a, int b, bool collide);

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  // The nearest collider on `layerMask` that the ray from `origin` along `direction` (any length,
  // not zero) meets within `length`; triggers count only with `includeTriggers`. A ray that starts
  // inside a collider does not hit that collider.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float length, uint32_t layerMask = kAllLayers,
                                    bool includeTriggers = false) const;
  // Replaces `out` with the colliders on `layerMask` touching or inside the sphere, each once, in
  // registration order. Returns their number; allocates nothing once `out` has the capacity.
  size_t OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                       bool includeTriggers, std::vector<Collider*>& out) const;

 private:
  friend class Body;
  friend class Collider;
  struct Impl;

  // Removing a collider or body whose node went inactive, or a switched-off collider without a
  // Body, parks its object instead; Add brings it back. Forget drops a parked object whose
  // component is being destroyed or whose switched-off collider a new Body passes over.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  // Registers a collider or body of an inactive node straight into the parked state: its
  // Bullet object exists before its node first becomes active.
  void Prepare(Collider& collider);
  void Prepare(Body& body);
  void Park(PhysicsObject& obj);
  void Resume(PhysicsObject& obj);
  void Forget(PhysicsObject& obj);
  void Rebuild(Collider& collider);
  void UpdateTrigger(Collider& collider);
  void UpdateCenter(Collider& collider);

  void Add(Body& body);
  void Remove(Body& body);
  void UpdateMass(Body& body);
  void UpdateMotion(Body& body);
  void UpdateDetection(Body& body);
  void UpdateConstraints(Body& body);
  void UpdateDamping(Body& body);
  glm::vec3 Velocity(const Body& body) const;
  void SetVelocity(Body& body, const glm::vec3& velocity);
  glm::vec3 AngularVelocity(const Body& body) const;
  void SetAngularVelocity(Body& body, const glm::vec3& velocity);
  void AddForce(Body& body, const glm::vec3& force, Body::ForceMode mode);
  void AddTorque(Body& body, const glm::vec3& torque, Body::ForceMode mode);
  // Distance from `point` to the body's surface, 0 inside.
  float SurfaceDistance(const Body& body, const glm::vec3& point) const;
  glm::vec3 CenterOfMass(const Body& body) const;

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plk
