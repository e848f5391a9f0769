#pragma once
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/TemplatePool.h"

namespace plk {

// The broken versions of one kind of part, copied once at load and handed out at every break: a
// burst run that smashes a wall every fraction of a second then builds and frees nothing.
class FracturePool final : public Component {
 public:
  Template brokenVersion;                      // the fractured version (a FractureMesh root)
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the template's own rotation
  size_t count = 1;                            // copies made at load

  // At load: the copies, their physics made and parked, inactive until handed out.
  void Created() override;

  // A copy at `position` in the template's own rotation; when every copy is out, the one handed
  // out longest ago is taken back. Null only once the scene has destroyed the copies.
  SceneNode* Acquire(const glm::vec3& position);
  // Takes a copy back; a copy already back is left alone.
  void Release(SceneNode* copy);
  // Copies out at the moment.
  size_t ActiveCount() const { return pool_ ? pool_->ActiveCount() : 0; }

 private:
  std::optional<TemplatePool> pool_;  // made at Created
};

}  // namespace plk
