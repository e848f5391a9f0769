#pragma once
#include "platform/physics/Collider.h"

namespace plk {

// A sphere; under a non-uniform node scale its radius follows the largest axis.
class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, const glm::vec3& center = glm::vec3(0.0f))
      : Collider(center), radius_(radius) {}

  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  ColliderShape Shape() const override;

 private:
  float radius_;
};

}  // namespace plk
