#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class Collider;
class FracturePool;

// The root of a broken part: its children are the fragments, each a mesh with its own body. The
// blast pushes them apart, they fade out over a second, and then the whole goes back to its pool
// (or, spawned on its own, is destroyed).
class FractureMesh final : public Component {
 public:
  float radiusToAffect = 0.4f;       // radius of the blast
  float forceToApply = 700.0f;       // blast force
  glm::vec3 forceApplyOffset{0.0f};  // from this object's position to the blast's search centre
  uint32_t layersToInclude = 0;      // layers whose colliders the blast searches
  Handle<FracturePool> home;         // the pool this copy came from, if any

  // Once: the blasts' search result is made at load, so no break allocates.
  void Created() override;
  // Taken back or destroyed: fades still under way stop, so a copy handed out again is not cut
  // short by the fades of its last break.
  void Disabled() override;

  // Every direct child with a mesh gets `color`.
  void CopyColors(const glm::vec4& color);
  // The blast, then the one-second fade, then the removal.
  void FractureExplosion();

 private:
  void Remove();
  // Fragments handed out again start at rest.
  void StillFragments();
};

}  // namespace plk
