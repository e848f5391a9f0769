#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneMemory.h"

namespace plk {

class Component;
class Scene;

// A scene object: a transform in a tree, an active flag, a name and a tag, and its components.
// Nodes are owned by their Scene; create them with Scene::CreateNode or Scene::Spawn and remove
// them with Scene::Destroy.
class SceneNode final : public Object {
 public:
  // A node's lists live in the scene's memory with the node.
  using NodeList = SceneVector<SceneNode*>;
  using ComponentList = SceneVector<std::unique_ptr<Component>>;

  SceneNode(Scene& scene, std::string_view name);
  ~SceneNode() override;

  Scene& GetScene() const { return *scene_; }
  // Name and tag live in the scene's memory with the node.
  std::string_view Name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }
  std::string_view Tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_.assign(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Physics layer 0-31; queries and blasts select colliders by a mask of these.
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }

  // Own flag, and whether the node is active counting all its parents.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInScene() const { return activeInScene_; }
  // Changes the own flag; Enabled / Disabled run on every component whose effective state changes.
  void SetActive(bool active);
  // Set by Scene::Destroy; a node pending destruction still exists until the frame ends.
  bool PendingDestroy() const { return pendingDestroy_; }

  // --- Tree -------------------------------------------------------------------------------------
  SceneNode* Parent() const { return parent_; }
  const NodeList& Children() const { return children_; }
  SceneNode* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // Room for `count` children in all, for a node that takes children in play.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  // Depth-first search of the subtree (this node excluded) by name.
  SceneNode* FindChild(std::string_view name) const;
  // Re-parents (null = scene root). With keepWorld the world placement is kept and the local one
  // recomputed; without, the local values are kept and the node moves with its new parent.
  void SetParent(SceneNode* parent, bool keepWorld = true);
  bool IsDescendantOf(const SceneNode* ancestor) const;

  // --- Transform --------------------------------------------------------------------------------
  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
  }
  const glm::quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
  }
  // Euler angles in degrees, applied z, then x, then y (as the game's tools expect).
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  // World scale, ignoring rotation (exact for axis-aligned parents).
  glm::vec3 LossyScale() const;
  const glm::mat4& LocalToWorld() const;
  // The inverse of LocalToWorld: children placed in world space are placed through it.
  const glm::mat4& WorldToLocal() const;
  // Direction helpers in world space.
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  // Bumped whenever this node or an ancestor is moved by code; physics uses it to spot moved
  // colliders. Read for every moved node every frame, so the common case (nothing on the path
  // touched since the last read) is inline.
  uint64_t TransformStamp() const { return worldStale_ ? RefreshTransformStamp() : worldStamp_; }

  // --- Components -------------------------------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  // Appends to any list of T* (a component's own list may live in the scene's memory).
  template <class List>
  void GetComponentsInChildren(List& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const ComponentList& Components() const { return components_; }
  // Some component here, active or not, overrides LeftView.
  bool ListensLeftView() const { return leftViewListeners_ > 0; }

  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

 private:
  friend class Scene;
  friend class Component;
  void Touch();
  void MarkWorldStale();
  uint64_t RefreshTransformStamp() const;
  void RefreshActiveInScene(bool parentActive);
  Component* AttachComponent(std::unique_ptr<Component> component, uint8_t hooks);

  Scene* scene_;
  SceneString name_;
  SceneString tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInScene_ = true;
  bool pendingDestroy_ = false;
  bool persistent_ = false;  // survives scene loads
  SceneNode* parent_ = nullptr;
  NodeList children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  uint64_t stamp_ = 0;
  // The newest stamp on the path to the root, found again only after something on the path was
  // touched: a stale node's whole subtree is stale, so marking stops at the first stale child.
  mutable uint64_t worldStamp_ = 0;
  mutable bool worldStale_ = true;
  // World placement cached under the transform stamp it was computed for: most nodes sit still
  // or move once a frame while renderers, physics and the game read them many times.
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldPosition_{0.0f};
  mutable uint64_t worldMatrixStamp_ = 0;
  mutable uint64_t worldRotationStamp_ = 0;
  mutable uint64_t worldPositionStamp_ = 0;
  mutable glm::mat4 worldInverse_{1.0f};  // of worldMatrix_, under its own stamp
  mutable uint64_t worldInverseStamp_ = 0;
  ComponentList components_;
  int leftViewListeners_ = 0;  // components here that override LeftView
};

}  // namespace plk

#include "platform/engine/Component.h"

namespace plk {

template <class T, class... Args>
T* SceneNode::AddComponent(Args&&... args) {
  return static_cast<T*>(
      AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), Component::HooksOf<T>()));
}

template <class T>
T* SceneNode::GetComponent() const {
  // A final class is found by its exact type, which costs a compare where a cast walks the
  // class tree; the game asks for its own components (all final) many times a frame.
  if constexpr (std::is_final_v<T>) {
    for (const auto& c : components_) {
      const Component& held = *c;  // typeid of a plain reference: no side effect to warn about
      if (typeid(held) == typeid(T)) return static_cast<T*>(c.get());
    }
  } else {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* SceneNode::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInScene_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (SceneNode* child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class List>
void SceneNode::GetComponentsInChildren(List& out, bool includeInactive) const {
  using T = std::remove_pointer_t<typename List::value_type>;
  if (!includeInactive && !activeInScene_) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (SceneNode* child : children_) child->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* SceneNode::GetComponentInParent() const {
  for (const SceneNode* n = this; n; n = n->parent_)
    if (T* t = n->GetComponent<T>()) return t;
  return nullptr;
}

// Shows or hides the node `node` refers to; nothing once the node is gone.
inline void SetActive(const Handle<SceneNode>& node, bool active) {
  if (SceneNode* n = node.Get()) n->SetActive(active);
}

}  // namespace plk
