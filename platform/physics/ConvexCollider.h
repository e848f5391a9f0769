#pragma once
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"

namespace plk {

// The convex hull of a set of points in its node's space (the pieces' flat extruded shapes).
class ConvexCollider final : public Collider {
 public:
  explicit ConvexCollider(std::vector<glm::vec3> points = {},
                          const glm::vec3& center = glm::vec3(0.0f))
      : Collider(center), points_(std::move(points)) {}

  const std::vector<glm::vec3>& Points() const { return points_; }
  void SetPoints(std::vector<glm::vec3> points);

 protected:
  ColliderShape Shape() const override;

 private:
  std::vector<glm::vec3> points_;
};

}  // namespace plk
