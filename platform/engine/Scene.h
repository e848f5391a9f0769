#pragma once
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/DrawnPoses.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneEvents.h"
#include "platform/engine/SceneInstances.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneSystem.h"
#include "platform/engine/SteppedRoutine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Tween.h"
#include "platform/engine/TypeSlot.h"

namespace plk {

// The one live scene: the node tree, the clock, tweens, routines and the systems, and the frame.
// RunFrame performs, in order:
//   1 the systems' DeliverEvents, once each: first the platform's answers, in the order the systems
//     were added (the rewarded video moves on, then the ad networks that show it hand out their
//     events and completions, then the other platform services their answers), then the input
//     and focus recorded since the last frame, which therefore acts on what the platform has
//     said by now. Every hook they cause runs inside the frame, and a load they ask for waits
//     for step 7;
//   2 physics catch-up in fixed steps of kFixedStep scaled seconds: PhysicsStep hooks, then the
//     systems' FixedStep (the physics world steps and dispatches contacts);
//   3 Started for components not yet started, then EveryFrame;
//   4 stepped routines resume, tweens advance;
//   5 AfterFrame hooks, then the systems' LateUpdate (visibility);
//   6 the systems' Draw, then routines waiting for the end of the frame;
//   7 deferred destroys, then a pending scene load.
class Scene {
 public:
  static constexpr float kFixedStep = 0.02f;

  using Builder = std::function<void(Scene&)>;

  explicit Scene(uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  FrameClock& Clock() { return clock_; }
  Random& Rand() { return random_; }
  TweenRunner& Tweens() { return tweens_; }
  // Signals between components; subscriptions end with their owners, not with a load.
  SceneEvents& Events() { return events_; }
  // Where step-moved things are drawn this frame (filled by the physics in step 5).
  DrawnPoses& Drawn() { return drawnPoses_; }
  const DrawnPoses& Drawn() const { return drawnPoses_; }
  // How far the frame's time has gone into the next physics step, from 0 to 1.
  float StepFraction() const;
  // The single instances of the game's classes.
  SceneInstances& Instances() { return instances_; }
  const SceneInstances& Instances() const { return instances_; }

  // --- Systems --------------------------------------------------------------------------------
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    const size_t slot = TypeSlot::Of<std::remove_cv_t<T>>();
    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
    // The first system of a type is the one found.
    if (!systemSlots_[slot]) systemSlots_[slot] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  // Components ask for systems every frame: an index by the type's slot, no search.
  template <class T>
  T* GetSystem() const {
    const size_t slot = TypeSlot::Of<std::remove_cv_t<T>>();
    return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
  }

  // --- Nodes ----------------------------------------------------------------------------------
  // A new active node under `parent` (null = root) at the parent's origin.
  SceneNode* CreateNode(std::string_view name, SceneNode* parent = nullptr);
  // A fresh copy of `tmpl` at a world position and rotation; its components are Created, then
  // Enabled, before Spawn returns.
  SceneNode* Spawn(const Template& tmpl, const glm::vec3& position,
                   const glm::quat& rotation = glm::quat(1, 0, 0, 0), SceneNode* parent = nullptr);
  // Destroy at the end of this frame, or after `delay` scaled seconds.
  void Destroy(SceneNode* node, float delay = 0.0f);
  void Destroy(Component* component);
  // Destroy at once (Disabled runs first on active components).
  void DestroyNow(SceneNode* node);
  // The root node survives scene loads (it is re-rooted if needed).
  void KeepAcrossLoads(SceneNode* node);

  const SceneNode::NodeList& Roots() const { return roots_; }
  size_t NodeCount() const { return nodeCount_; }
  // First active node with this name, depth-first from the roots.
  SceneNode* FindNode(std::string_view name) const;
  // First component of type T on an active node and enabled (active objects only, as the game
  // expects).
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : components_)
      if (c && c->IsActiveAndEnabled())
        if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class List>
  void FindObjectsOfType(List& out) const {
    using T = std::remove_pointer_t<typename List::value_type>;
    for (Component* c : components_)
      if (c && c->IsActiveAndEnabled())
        if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
  }

  // --- Scene loading ----------------------------------------------------------------------------
  void RegisterScene(int buildIndex, Builder builder);
  // Loads after the current frame (or at once when no frame is running).
  void LoadScene(int buildIndex);
  int BuildIndex() const { return buildIndex_; }
  // Bumped by every load; lets callers notice a reload.
  uint64_t LoadCount() const { return loadCount_; }

  // --- The frame --------------------------------------------------------------------------------
  void RunFrame(float unscaledDt);
  bool InFrame() const { return inFrame_; }
  void SendAppFocus(bool focused);
  void SendAppQuit();

  // Hook fan-out for systems: calls fn on every active component of `node`.
  template <class Fn>
  void ForEachActiveComponent(SceneNode& node, Fn&& fn) {
    for (size_t i = 0; i < node.components_.size(); ++i) {
      Component* c = node.components_[i].get();
      if (c && c->IsActiveAndEnabled()) fn(*c);
    }
  }

 private:
  friend class SceneNode;
  friend class Component;

  struct RoutineEntry {
    uint64_t id = 0;
    Handle<Component> owner;
    SteppedRoutine::Handle handle;
    uint64_t suspendedFrame = 0;
    double resumeAt = 0.0;
  };
  struct DelayedDestroy {
    Handle<SceneNode> node;
    double at = 0.0;
  };

  void AttachCreated(Component* c);
  // Takes a component leaving the scene out of the component list and the hook passes.
  void Forget(Component* c);
  void StartPending();
  void RunHook(std::vector<Component*>& pass, void (Component::*hook)());
  void FinishBuild(size_t firstPending);
  void UpdateActive(Component* c, bool stopRoutinesIfInactive);
  void RefreshSubtree(SceneNode* node);
  void DestroyTree(SceneNode* node);
  void DetachFromParent(SceneNode* node);
  void DoLoad(int buildIndex);
  void FlushDestroys();
  RoutineHandle StartRoutine(Component& owner, SteppedRoutine routine);
  bool PrimeRoutine(RoutineEntry& entry);
  void StopRoutine(uint64_t id);
  void StopRoutinesOf(const Component& owner);
  void ResumeRoutines(bool endOfFrame);
  void DestroyRoutine(RoutineEntry& entry);
  void Compact();

  FrameClock clock_;
  Random random_;
  TweenRunner tweens_;
  SceneEvents events_;
  SceneInstances instances_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemSlots_;  // by the system type's slot; null where none

  SceneNode::NodeList roots_;
  size_t nodeCount_ = 0;
  std::vector<Component*> components_;      // creation order; null where destroyed
  std::vector<Component*> pendingCreated_;  // attached while building, not yet Created
  // Per hook, the components whose class overrides it, in creation order; null where destroyed.
  // A frame's pass visits these only: most components override one hook or none.
  std::vector<Component*> hookPasses_[Component::kHookCount];
  std::vector<Component*> toStart_;  // activated, not yet started; null where destroyed
  int building_ = 0;
  bool componentsDirty_ = false;

  std::vector<SceneNode*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::vector<RoutineEntry> routines_;
  uint64_t nextRoutineId_ = 1;
  uint64_t runningRoutine_ = 0;  // id of the routine being resumed; it is freed once it suspends
  bool stopRunning_ = false;

  std::map<int, Builder> builders_;
  int buildIndex_ = -1;
  int pendingLoad_ = -1;
  uint64_t loadCount_ = 0;
  float physicsAccumulator_ = 0.0f;
  DrawnPoses drawnPoses_;
  bool inFrame_ = false;
};

}  // namespace plk
