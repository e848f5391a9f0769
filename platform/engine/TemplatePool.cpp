#include "platform/engine/TemplatePool.h"

#include <cassert>

#include "platform/engine/NodeName.h"
#include "platform/engine/Scene.h"

namespace plk {

TemplatePool::TemplatePool(Scene& scene, const Template& tmpl, size_t count) {
  SceneNode* root = scene.CreateNode(NodeName(tmpl.name).Add(" pool"));
  // Spawned under an inactive root, the copies are Created without being Enabled.
  root->SetActive(false);
  root_ = root;
  slots_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    SceneNode* copy = scene.Spawn(tmpl, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), root);
    copy->SetActive(false);
    Slot slot{.copy = copy, .firstPose = poses_.size()};
    Record(*copy, poses_);
    slot.poseCount = poses_.size() - slot.firstPose;
    slots_.push_back(slot);
  }
  root->SetActive(true);
}

TemplatePool::~TemplatePool() {
  if (SceneNode* root = root_.Get()) root->GetScene().Destroy(root);
}

void TemplatePool::Record(SceneNode& node, SceneVector<Pose>& out) {
  out.push_back(
      {&node, node.LocalPosition(), node.LocalRotation(), node.LocalScale(), node.ActiveSelf()});
  for (SceneNode* child : node.Children()) Record(*child, out);
}

void TemplatePool::Restore(const Slot& slot) {
  // The copy's root stays inactive until Acquire has placed it.
  for (size_t i = slot.firstPose; i < slot.firstPose + slot.poseCount; ++i) {
    const Pose& pose = poses_[i];
    SceneNode* node = pose.node.Get();
    if (!node) continue;
    node->SetLocalPosition(pose.position);
    node->SetLocalRotation(pose.rotation);
    node->SetLocalScale(pose.scale);
    if (i != slot.firstPose) node->SetActive(pose.active);
  }
}

SceneNode* TemplatePool::Acquire(const glm::vec3& position, const glm::quat& rotation) {
  Slot* free = nullptr;
  Slot* oldest = nullptr;
  for (Slot& slot : slots_) {
    if (!slot.copy) continue;
    if (slot.acquired == 0) {
      free = &slot;
      break;
    }
    if (!oldest || slot.acquired < oldest->acquired) oldest = &slot;
  }
  if (!free) {
    if (!oldest) return nullptr;
    // Every copy is out: the oldest is taken back first, so it sees Disabled before Enabled.
    free = oldest;
    free->acquired = 0;
    free->copy->SetActive(false);
    // A Disabled hook may have destroyed it at once.
    if (!free->copy) return Acquire(position, rotation);
  }
  Restore(*free);
  SceneNode* copy = free->copy.Get();
  copy->SetPosition(position);
  copy->SetRotation(rotation);
  free->acquired = ++acquireCounter_;
  copy->SetActive(true);
  return copy;
}

void TemplatePool::Release(SceneNode* copy) {
  // Null stands for a copy already destroyed: nothing to take back.
  if (!copy) return;
  for (Slot& slot : slots_) {
    if (slot.copy != copy) continue;
    if (slot.acquired == 0) return;
    slot.acquired = 0;
    copy->SetActive(false);
    return;
  }
  assert(false && "released a node this pool did not hand out");
}

bool TemplatePool::Owns(const SceneNode* node) const {
  if (!node) return false;
  for (const Slot& slot : slots_)
    if (slot.copy == node) return true;
  return false;
}

size_t TemplatePool::Size() const {
  size_t n = 0;
  for (const Slot& slot : slots_) n += static_cast<bool>(slot.copy);
  return n;
}

size_t TemplatePool::ActiveCount() const {
  size_t n = 0;
  for (const Slot& slot : slots_) n += slot.copy && slot.acquired != 0;
  return n;
}

}  // namespace plk
