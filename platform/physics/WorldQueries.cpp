/*
 * Answers ray casts and sphere overlaps by running Bullet's own tests with callbacks that choose
 * which objects take part. Both callbacks ask Accepts in the broadphase, and the hits are turned
 * back into colliders through each object's user pointer. Overlaps move and resize one shared
 * probe, so two must not run at once on the same WorldQueries.
 */
#include "platform/physics/WorldQueries.h"

#include <algorithm>
#include <cassert>
#include <glm/geometric.hpp>

#include "platform/engine/SceneNode.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsObject.h"

namespace plk {
namespace {

// Whether a query on `layerMask` sees the Bullet object behind `proxy`.
bool Accepts(const btBroadphaseProxy* proxy, uint32_t layerMask, bool includeTriggers) {
  const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* obj = static_cast<const PhysicsObject*>(co->getUserPointer());
  // Objects without a collider or a shape are refused here, which is why the result code below
  // follows the user pointer without testing it.
  if (!obj || !obj->collider || !obj->shape) return false;
  const Collider& collider = *obj->collider;
  // The layer is read from the node at query time: layer 3 passes a mask with bit 3 (value 8) set.
  return (layerMask & LayerBit(collider.Node().Layer())) != 0 &&
         (includeTriggers || !collider.IsTrigger());
}

struct RayFilter final : btCollisionWorld::ClosestRayResultCallback {
  RayFilter(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), includeTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(proxy, layerMask, includeTriggers);
  }
  uint32_t layerMask;
  bool includeTriggers;
};

struct OverlapFilter final : btCollisionWorld::ContactResultCallback {
  OverlapFilter(const btCollisionObject& p, uint32_t mask, bool triggers, std::vector<Collider*>& o)
      : probe(p), layerMask(mask), includeTriggers(triggers), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(proxy, layerMask, includeTriggers);
  }
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // A positive distance is a gap, so only points that touch (0) or penetrate (below 0) count.
    if (p.getDistance() > 0.0f) return 0.0f;
    const btCollisionObject* other =
        w0->getCollisionObject() == &probe ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = static_cast<const PhysicsObject*>(other->getUserPointer())->collider;
    // One collider can report several points, hence the search; it also skips colliders already in
    // the list before the query.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return 0.0f;
  }
  const btCollisionObject& probe;
  uint32_t layerMask;
  bool includeTriggers;
  std::vector<Collider*>& out;
};

}  // namespace

WorldQueries::WorldQueries(btCollisionWorld& world) : world_(world) {
  // The probe points at a member of this object, so a copied probe would still refer to the
  // original's shape.
  probe_.setCollisionShape(&probeShape_);
}

std::optional<RaycastHit> WorldQueries::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float length, uint32_t layerMask,
                                                bool includeTriggers) const {
  const float n = glm::length(direction);
  assert(n > 0.0f && "a ray needs a direction");
  if (n <= 0.0f || length <= 0.0f) return std::nullopt;
  const btVector3 from = Bt(origin);
  // Scaled to end `length` away: direction (0, 0, 2) with length 10 is multiplied by 5 and ends 10
  // units along z.
  const btVector3 to = Bt(origin + direction * (length / n));
  RayFilter ray(from, to, layerMask, includeTriggers);
  world_.rayTest(from, to, ray);
  if (!ray.hasHit()) return std::nullopt;
  const auto* obj = static_cast<const PhysicsObject*>(ray.m_collisionObject->getUserPointer());
  RaycastHit hit;
  hit.collider = obj->collider;
  hit.node = obj->node;
  hit.point = Glm(ray.m_hitPointWorld);
  const glm::vec3 normal = Glm(ray.m_hitNormalWorld);
  const float normalLength = glm::length(normal);
  hit.normal = normalLength > 0.0f ? normal / normalLength : normal;
  // The fraction covers the whole ray, so 0.25 of a length of 10 is a distance of 2.5.
  hit.distance = ray.m_closestHitFraction * length;
  return hit;
}

void WorldQueries::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                 bool includeTriggers, std::vector<Collider*>& out) {
  probeShape_.setUnscaledRadius(radius);
  probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  OverlapFilter filter(probe_, layerMask, includeTriggers, out);
  world_.contactTest(&probe_, filter);
}

}  // namespace plk
