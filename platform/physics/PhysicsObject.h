#pragma once
// What the world keeps for one Bullet object: a collider without a Body, or a Body with the
// collider of its node (or none). Shared by the files of this folder; never seen outside it.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/engine/SceneMemory.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

namespace plk {

class SceneNode;

struct PhysicsObject {
  // In the scene's memory with the collider or body it stands for: a reload reuses it.
  static void* operator new(size_t size) { return scene_memory::Allocate(size); }
  static void operator delete(void* p) { scene_memory::Free(p); }

  SceneNode* node = nullptr;
  Collider* collider = nullptr;
  Body* body = nullptr;

  ColliderShape::Kind kind =
      ColliderShape::Kind::Box;  // of the shape built (a meshed Body: Convex)
  float sphereRadius = 0.0f;     // unscaled
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::unique_ptr<btBvhTriangleMeshShape> meshShape;
  std::unique_ptr<btCollisionShape> shape;  // null: touches nothing
  std::unique_ptr<btRigidBody> rigid;

  glm::vec3 scale{1.0f};   // the node's world scale the shape was built for
  glm::vec3 offset{0.0f};  // the collider's centre in node space
  // The node's world pose before the last step wrote it: where the drawing moves from.
  glm::vec3 previousPosition{0.0f};
  glm::quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
  size_t slot = 0;       // index in the world's lists
  uint32_t serial = 0;   // the collider's registration order (0: none); orders events and overlaps
  bool moving = false;   // a collider without a Body that has moved: kept awake for its velocity
  bool parked = false;   // node inactive or collider off: kept, out of the Bullet world
  bool joining = false;  // built or unparked, waiting to enter the Bullet world
  bool inWorld = false;  // in the Bullet world

  // Moved by the solver: an active Body that is neither kinematic nor asleep.
  bool Dynamic() const { return body && !parked && !body->IsKinematic() && !body->IsSleeping(); }
};

}  // namespace plk
