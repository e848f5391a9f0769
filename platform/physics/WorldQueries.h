#pragma once
// Ray casts and sphere overlaps against the Bullet world, filtered by layer mask and trigger flag
// in the broadphase so that excluded colliders are never tested. The probe sphere
// is kept from one overlap to the next, so that a query allocates nothing.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace plk {

class WorldQueries {
 public:
  explicit WorldQueries(btCollisionWorld& world);
  WorldQueries(const WorldQueries&) = delete;
  WorldQueries& operator=(const WorldQueries&) = delete;

  // As PhysicsWorld::Raycast.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float length, uint32_t layerMask, bool includeTriggers) const;
  // Appends to `out` each collider the sphere touches or holds, once, in no particular order.
  void OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                     bool includeTriggers, std::vector<Collider*>& out);

 private:
  btCollisionWorld& world_;
  btSphereShape probeShape_{1.0f};  // resized for each overlap
  btCollisionObject probe_;         // never added to the world
};

}  // namespace plk
