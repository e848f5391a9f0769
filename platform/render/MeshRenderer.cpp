/*
 * Answers bounds queries from a cached world box and submits the mesh with its material to the
 * frame, and does neither without a mesh.
 */
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"
#include "platform/render/FrameBuilder.h"

namespace plk {

bool MeshRenderer::WorldBounds(Bounds& out) const {
  if (!mesh_) return false;
  const uint64_t stamp = Node().TransformStamp();
  // Either a moved node or a swapped mesh makes the box stale, so both keys must match.
  if (boundsMesh_ != mesh_->Serial() || boundsStamp_ != stamp) {
    worldBounds_ = mesh_->LocalBounds().Transformed(Node().LocalToWorld());
    boundsStamp_ = stamp;
    boundsMesh_ = mesh_->Serial();
  }
  out = worldBounds_;
  return true;
}

void MeshRenderer::Collect(FrameBuilder& frame) const {
  if (!mesh_ || material_.color.a <= 0.0f) return;
  glm::mat4 model = GetScene().Drawn().LocalToWorld(Node());
  // Multiplied on the right, the scale acts in mesh space before the node's transform.
  if (drawScale != glm::vec3(1.0f)) model = glm::scale(model, drawScale);
  frame.AddMesh(*mesh_, material_.texture.get(), model, material_.color, material_.lit,
                sortingOrder, material_.skyTint);
}

}  // namespace plk
