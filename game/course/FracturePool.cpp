#include "game/course/FracturePool.h"

#include "game/course/FractureMesh.h"
#include "platform/engine/SceneNode.h"

namespace plk {

void FracturePool::Created() {
  pool_.emplace(GetScene(), brokenVersion, count);
  // Each copy is handed out and taken back once now, so that its bodies and colliders are made
  // (and wait parked) at load instead of at its first break.
  for (size_t i = 0; i < count; ++i) pool_->Acquire(glm::vec3(0.0f), rotation);
  for (size_t i = 0; i < count; ++i) pool_->Release(pool_->Root()->Child(i));
}

SceneNode* FracturePool::Acquire(const glm::vec3& position) {
  SceneNode* copy = pool_ ? pool_->Acquire(position, rotation) : nullptr;
  if (!copy) return nullptr;
  if (FractureMesh* mesh = copy->GetComponent<FractureMesh>()) mesh->home = this;
  return copy;
}

void FracturePool::Release(SceneNode* copy) {
  if (pool_) pool_->Release(copy);
}

}  // namespace plk
