#include "platform/engine/DrawnPoses.h"

#include "platform/engine/SceneNode.h"

namespace plk {

glm::mat4 DrawnPoses::LocalToWorld(const SceneNode& node) const {
  const glm::mat4 stepped = node.LocalToWorld();
  // A handful of moving bodies at most: a scan beats any index kept in step with the tree.
  for (const SceneNode* n = &node; n && !shifts_.empty(); n = n->Parent())
    for (const Shift& s : shifts_)
      if (s.node == n) return s.shift * stepped;
  return stepped;
}

}  // namespace plk
