#include "game/course/FracturePool.h"

#include "game/course/FractureMesh.h"
#include "platform/engine/SceneNode.h"

namespace plk {

void FracturePool::Created() { pool_.emplace(GetScene(), brokenVersion, count); }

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
