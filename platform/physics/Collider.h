#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>

#include "platform/engine/Component.h"

namespace plk {

class Body;
class PhysicsWorld;
struct PhysicsObject;

// The geometry a collider stands for, in its node's unscaled space; the world builds the physics
// shape from it and scales it by the node's world scale.
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Convex, Mesh };
  Kind kind = Kind::Box;
  glm::vec3 size{1.0f};               // Box: full extents
  float radius = 0.5f;                // Sphere
  std::span<const glm::vec3> points;  // Convex: hull points; Mesh: vertices
  std::span<const uint32_t> indices;  // Mesh: three per triangle
};

// A solid or trigger volume on a scene node; the layer is the node's Layer().
//
// With an active Body on the same node, the collider is that body's shape (one collider per Body).
// Without one it is kinematic: it follows its node at every physics step, however the node was
// moved (tween, code, re-parenting, a moving parent), and pushes the bodies it moves into.
//
// It joins the scene's PhysicsWorld when it becomes active and leaves it when it stops being
// active; leaving ends its contacts. Contact and trigger hooks go to the components of its node.
class Collider : public Component {
 public:
  ~Collider() override;
  // A trigger reports TriggerEnter / TriggerStay and never makes a solid contact.
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  // Offset of the shape from the node's origin, in the node's unscaled space.
  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  // The active Body this collider shapes, or null.
  Body* AttachedBody() const { return body_; }

  // Made on an inactive node (a pooled copy waiting at load), it is built and parked at once, so
  // that the node's activation later builds nothing.
  void Created() final;
  void Enabled() final;
  void Disabled() final;

 protected:
  explicit Collider(const glm::vec3& center = glm::vec3(0.0f)) : center_(center) {}
  virtual ColliderShape Shape() const = 0;
  // Subclasses call this when their geometry changes; a live collider rebuilds its shape.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend void BuildShape(PhysicsObject& obj);  // reads Shape()
  glm::vec3 center_;
  bool trigger_ = false;
  PhysicsWorld* world_ = nullptr;    // set while registered
  PhysicsObject* object_ = nullptr;  // the physics object it shapes, while registered
  Body* body_ = nullptr;
};

}  // namespace plk
