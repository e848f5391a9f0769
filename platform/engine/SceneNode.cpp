/*
 * Implements the transform tree, activation and component attachment of scene nodes. Setters write
 * local values and take a new stamp from a shared counter, which marks the subtree stale. World
 * getters work lazily: they compare the newest stamp on the path to the root with the one their
 * cache was computed under, and recompute through the parent on a mismatch. Changes of activity or
 * parent are handed to the scene, which owns the list of roots.
 */
#include "platform/engine/SceneNode.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/engine/Scene.h"

namespace plk {
namespace {
// One counter for every node: a touched node's stamp is newer than every stamp before it, so the
// newest stamp on the path to the root tells whether anything on that path moved.
uint64_t gStampCounter = 0;
}  // namespace

SceneNode::SceneNode(Scene& scene, std::string_view name) : scene_(&scene), name_(name) {
  // Counting starts at 1, so the caches' initial stamp of 0 never matches and the first read
  // computes them.
  stamp_ = ++gStampCounter;
}

SceneNode::~SceneNode() = default;

void SceneNode::Touch() {
  stamp_ = ++gStampCounter;
  MarkWorldStale();
}

void SceneNode::MarkWorldStale() {
  // Stopping here is sound because refreshing a node refreshes its ancestors first, so a fresh
  // node never sits below a stale one.
  if (worldStale_) return;
  worldStale_ = true;
  for (SceneNode* child : children_) child->MarkWorldStale();
}

uint64_t SceneNode::RefreshTransformStamp() const {
  // With an own stamp of 5 under a parent at 9 the result is 9; touching this node next gives it
  // 10 or more, which then wins.
  worldStamp_ = parent_ ? std::max(stamp_, parent_->TransformStamp()) : stamp_;
  worldStale_ = false;
  return worldStamp_;
}

void SceneNode::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->RefreshSubtree(this);
}

void SceneNode::RefreshActiveInScene(bool parentActive) {
  activeInScene_ = parentActive && activeSelf_;
  for (SceneNode* child : children_) child->RefreshActiveInScene(activeInScene_);
}

// A match deep under an earlier child wins over a direct child that comes later in the list.
SceneNode* SceneNode::FindChild(std::string_view name) const {
  for (SceneNode* child : children_) {
    if (child->name_ == name) return child;
    if (SceneNode* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

// A node is not its own descendant, and a null ancestor gives false.
bool SceneNode::IsDescendantOf(const SceneNode* ancestor) const {
  for (const SceneNode* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void SceneNode::SetParent(SceneNode* parent, bool keepWorld) {
  // A cycle would leave the walks up and down the tree without an end.
  assert(parent != this && (!parent || !parent->IsDescendantOf(this)));
  if (parent == parent_) return;
  // Read before detaching, since these values are computed through the old parent.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();
  scene_->DetachFromParent(this);
  parent_ = parent;
  if (parent)
    parent->children_.push_back(this);
  else
    scene_->roots_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // A world scale of 6 under a parent scale of 2 becomes a local 3; an axis the parent flattens
    // to 0 gets 0 instead of a division by zero.
    const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
    localScale_ =
        glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                  ps.z != 0 ? worldScale.z / ps.z : 0.0f);
  }
  // Needed even without keepWorld: the cached world values were computed under the old parent, and
  // the scale above was written without its setter.
  Touch();
  scene_->RefreshSubtree(this);
}

glm::quat SceneNode::EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // z first, then x, then y: q = qy * qx * qz.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 SceneNode::QuatToEuler(const glm::quat& q) {
  float x, y, z;
  // The Y, X, Z order mirrors the product in EulerToQuat, so the angles convert back to the same
  // rotation.
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Each angle ends in 0 to 360, with 360 excluded: -90 becomes 270, while -0.0001 would land
    // just below 360 and snaps to 0.
    deg[i] = std::fmod(deg[i], 360.0f);
    if (deg[i] < 0.0f) deg[i] += 360.0f;
    if (deg[i] >= 359.9995f) deg[i] = 0.0f;
  }
  return deg;
}

glm::vec3 SceneNode::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void SceneNode::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

const glm::mat4& SceneNode::LocalToWorld() const {
  const uint64_t stamp = TransformStamp();
  if (stamp != worldMatrixStamp_) {
    glm::mat4 m = glm::mat4_cast(localRotation_);
    // Scaling the columns of the rotation applies scale first, then rotation, then the translation
    // in the last column.
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1.0f);
    worldMatrix_ = parent_ ? parent_->LocalToWorld() * m : m;
    worldMatrixStamp_ = stamp;
  }
  return worldMatrix_;
}

glm::vec3 SceneNode::Position() const {
  if (!parent_) return localPosition_;
  const uint64_t stamp = TransformStamp();
  if (stamp != worldPositionStamp_) {
    worldPosition_ = glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f));
    worldPositionStamp_ = stamp;
  }
  return worldPosition_;
}

void SceneNode::SetPosition(const glm::vec3& world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  SetLocalPosition(glm::vec3(parent_->WorldToLocal() * glm::vec4(world, 1.0f)));
}

const glm::mat4& SceneNode::WorldToLocal() const {
  const uint64_t stamp = TransformStamp();
  if (stamp != worldInverseStamp_) {
    worldInverse_ = glm::inverse(LocalToWorld());
    worldInverseStamp_ = stamp;
  }
  return worldInverse_;
}

glm::quat SceneNode::Rotation() const {
  if (!parent_) return localRotation_;
  const uint64_t stamp = TransformStamp();
  if (stamp != worldRotationStamp_) {
    worldRotation_ = parent_->Rotation() * localRotation_;
    worldRotationStamp_ = stamp;
  }
  return worldRotation_;
}

void SceneNode::SetRotation(const glm::quat& world) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

glm::vec3 SceneNode::EulerAngles() const { return QuatToEuler(Rotation()); }
void SceneNode::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

glm::vec3 SceneNode::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

Component* SceneNode::AttachComponent(std::unique_ptr<Component> component, uint8_t hooks) {
  Component* c = component.get();
  // The back pointers and hooks are set, and the component is in the list, before the scene is
  // told of it.
  c->node_ = this;
  c->scene_ = scene_;
  c->hooks_ = hooks;
  if (hooks & Component::kListensLeftView) ++leftViewListeners_;
  components_.push_back(std::move(component));
  scene_->AttachCreated(c);
  return c;
}

}  // namespace plk
