#pragma once
#include "platform/physics/Collider.h"

namespace plk {

// An axis-aligned box in its node's space, `size` being its full extents.
class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f),
                       const glm::vec3& center = glm::vec3(0.0f))
      : Collider(center), size_(size) {}

  const glm::vec3& Size() const { return size_; }
  void SetSize(const glm::vec3& size);

 protected:
  ColliderShape Shape() const override;

 private:
  glm::vec3 size_;
};

}  // namespace plk
