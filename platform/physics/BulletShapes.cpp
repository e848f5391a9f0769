/*
 * Turns the geometry a collider describes into a Bullet shape owned by the physics object, then
 * rescales that shape in place. BuildShape records the kind it built, by which ScaleShape tells a
 * sphere, scaled through its radius, from shapes that take a scale per axis.
 */
#include "platform/physics/BulletShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <glm/common.hpp>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsObject.h"

namespace plk {
namespace {

// Hulls are inflated by their margin; keep it small so pieces rest visibly on what they touch.
constexpr btScalar kHullMargin = 0.01f;
constexpr btScalar kBoxMargin = 0.04f;

}  // namespace

void BuildShape(PhysicsObject& obj) {
  // The scaled mesh points at the mesh shape, and that at the arrays, without owning them, so
  // users go before what they use. The early returns below leave the object with no shape.
  obj.shape.reset();
  obj.meshShape.reset();
  obj.meshData.reset();
  if (!obj.collider) return;
  const ColliderShape desc = obj.collider->Shape();
  obj.kind = desc.kind;
  const btVector3 scale = Bt(obj.scale);
  // A Body cannot carry a concave mesh: it collides as the hull of the mesh's vertices.
  const bool hull = desc.kind == ColliderShape::Kind::Convex ||
                    (desc.kind == ColliderShape::Kind::Mesh && obj.body);
  if (desc.kind == ColliderShape::Kind::Box) {
    auto box = std::make_unique<btBoxShape>(Bt(desc.size * 0.5f));
    box->setLocalScaling(scale);
    const glm::vec3 half = glm::abs(desc.size) * 0.5f * obj.scale;
    // A box's margin is taken from inside its extents, so it must stay below the smallest half: a
    // box 0.05 thick has a half of 0.025 and gets 0.0125 instead of 0.04.
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    obj.shape = std::move(box);
  } else if (desc.kind == ColliderShape::Kind::Sphere) {
    obj.sphereRadius = desc.radius;
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 2, 3) becomes
    // 1.5.
    const float s = std::max({obj.scale.x, obj.scale.y, obj.scale.z});
    obj.shape = std::make_unique<btSphereShape>(desc.radius * s);
  } else if (hull) {
    if (desc.points.empty()) return;
    obj.kind = ColliderShape::Kind::Convex;
    // Bullet copies the hull's points, so this shape does not depend on the collider's array
    // afterwards.
    auto convex =
        std::make_unique<btConvexHullShape>(&desc.points[0].x, static_cast<int>(desc.points.size()),
                                            static_cast<int>(sizeof(glm::vec3)));
    convex->setMargin(kHullMargin);
    convex->setLocalScaling(scale);
    obj.shape = std::move(convex);
  } else {
    if (desc.indices.size() < 3 || desc.points.empty()) return;
    // The arrays stay the collider's; it rebuilds this shape whenever it replaces them.
    obj.meshData = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(desc.indices.size() / 3),
        reinterpret_cast<int*>(const_cast<uint32_t*>(desc.indices.data())),
        static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(desc.points.size()),
        const_cast<btScalar*>(&desc.points[0].x), static_cast<int>(sizeof(glm::vec3)));
    // The tree is built over unscaled vertices and the wrapper below applies the scale, so a new
    // scale needs no new tree.
    obj.meshShape = std::make_unique<btBvhTriangleMeshShape>(obj.meshData.get(), true);
    obj.shape = std::make_unique<btScaledBvhTriangleMeshShape>(obj.meshShape.get(), scale);
  }
}

void ScaleShape(PhysicsObject& obj, const glm::vec3& scale) {
  obj.scale = scale;
  if (!obj.shape) return;
  if (obj.kind == ColliderShape::Kind::Sphere) {
    // Starts from the unscaled radius, as multiplying the current one would compound successive
    // scales.
    static_cast<btSphereShape*>(obj.shape.get())
        ->setUnscaledRadius(obj.sphereRadius * std::max({scale.x, scale.y, scale.z}));
  } else {
    obj.shape->setLocalScaling(Bt(scale));
  }
}

}  // namespace plk
