#pragma once
#include <span>

#include "platform/engine/SceneMemory.h"
#include "platform/physics/Collider.h"

namespace plk {

// The convex hull of a set of points in its node's space (the pieces' flat extruded shapes).
class ConvexCollider final : public Collider {
 public:
  // The points are copied into the scene's memory, which a reload reuses.
  explicit ConvexCollider(std::span<const glm::vec3> points = {},
                          const glm::vec3& center = glm::vec3(0.0f))
      : Collider(center), points_(points.begin(), points.end()) {}

  std::span<const glm::vec3> Points() const { return points_; }
  void SetPoints(std::span<const glm::vec3> points);

 protected:
  ColliderShape Shape() const override;

 private:
  SceneVector<glm::vec3> points_;
};

}  // namespace plk
