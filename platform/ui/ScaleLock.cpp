#include "platform/ui/ScaleLock.h"

#include <glm/vec3.hpp>

#include "platform/engine/SceneNode.h"
#include "platform/ui/Canvas.h"

namespace plk {

void ScaleLock::Apply() {
  SceneNode& node = Node();
  glm::vec3 above{1.0f};
  for (const SceneNode* n = node.Parent(); n && !n->GetComponent<Canvas>(); n = n->Parent())
    above *= n->LocalScale();
  // A parent shrunk to nothing has no scale to undo.
  if (above.x == 0.0f || above.y == 0.0f || above.z == 0.0f) return;
  const glm::vec3 scale = glm::vec3(1.0f) / above;
  if (scale != node.LocalScale()) node.SetLocalScale(scale);
}

}  // namespace plk
