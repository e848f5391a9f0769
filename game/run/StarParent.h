#pragma once
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// Holds the rate prompt's five stars, in order from the first.
class StarParent final : public Component {
 public:
  // The live holder; set at Started.
  static StarParent* Instance(const Scene& scene) { return scene.Instances().Get<StarParent>(); }

  std::array<Handle<SceneNode>, 5> stars;  // Star1 to Star5, each with an image

  // Before its first frame: claims Instance.
  void Started() override;
};

}  // namespace plk
