/*
 * Runs the node tree, the life of components, stepped routines, scene loads and the frame that
 * ties them together. The component lists share one scheme: each component stores its own
 * positions, Forget writes null there, passes walk by index and skip nulls, and Compact closes the
 * gaps once no pass is running. Created, Enabled, Started and the frame hooks follow each other
 * through flags on the component, with UpdateActive as the gate between inactive and active.
 * Inside a frame, destroys and loads are queued and carried out after drawing, while DestroyNow
 * takes effect immediately.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <cassert>

namespace plk {

Scene::Scene(uint64_t seed) : random_(seed) {
  // Capacity only, not a limit: below these counts the lists do not reallocate as the scene fills.
  components_.reserve(4096);
  for (std::vector<Component*>& pass : hookPasses_) pass.reserve(1024);
  toStart_.reserve(1024);
  destroyQueue_.reserve(256);
  routines_.reserve(256);
}

Scene::~Scene() {
  // Destroy every node (persistent ones too) while the systems still exist, then the systems.
  ++building_;  // no Created for anything added during teardown
  while (!roots_.empty()) DestroyTree(roots_.back());
  // Entries already stopped have an empty handle, which DestroyRoutine passes over.
  for (RoutineEntry& r : routines_) DestroyRoutine(r);
  routines_.clear();
  tweens_.Clear();
  // Emptied before the systems go, so GetSystem returns null instead of a half-destroyed system
  // while they are torn down.
  systemSlots_.clear();
  systems_.clear();
}

// --- Nodes ------------------------------------------------------------------------------------

SceneNode* Scene::CreateNode(std::string_view name, SceneNode* parent) {
  // The tree holds the node by raw pointer; DestroyTree is what deletes it and lowers the count
  // again.
  auto* node = new SceneNode(*this, name);
  ++nodeCount_;
  node->parent_ = parent;
  if (parent) {
    parent->children_.push_back(node);
    // Inherited rather than assumed true, so a node made under an inactive parent starts inactive
    // and its components are not Enabled.
    node->activeInScene_ = parent->activeInScene_;
  } else {
    roots_.push_back(node);
  }
  return node;
}

SceneNode* Scene::Spawn(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        SceneNode* parent) {
  assert(tmpl.build);
  // Everything appended from here on belongs to this build. A Spawn made inside another build
  // leaves its components in the list for the outermost one to finish, because building_ is still
  // above zero.
  const size_t first = pendingCreated_.size();
  ++building_;
  SceneNode* root = CreateNode(tmpl.name, parent);
  root->SetPosition(position);
  root->SetRotation(rotation);
  tmpl.build(*root);
  --building_;
  if (building_ == 0) FinishBuild(first);
  return root;
}

// Records the component's position in the main list and in the pass of each hook it has, which
// lets Forget clear those entries without a search. Outside a build, Created and possibly Enabled
// run before this returns; inside one they wait for FinishBuild.
void Scene::AttachCreated(Component* c) {
  c->sceneIndex_ = components_.size();
  components_.push_back(c);
  for (int h = 0; h < Component::kHookCount; ++h) {
    if (!(c->hooks_ & (1u << h))) continue;
    c->hookSlots_[h] = static_cast<uint32_t>(hookPasses_[h].size());
    hookPasses_[h].push_back(c);
  }
  if (building_ > 0) {
    pendingCreated_.push_back(c);
    return;
  }
  c->created_ = true;
  c->Created();
  UpdateActive(c, false);
}

void Scene::FinishBuild(size_t first) {
  // Created for the whole tree first, then Enabled: components may look each other up in Created.
  for (size_t i = first; i < pendingCreated_.size(); ++i) {
    Component* c = pendingCreated_[i];
    if (!c || c->destroyed_) continue;
    c->created_ = true;
    c->Created();
  }
  for (size_t i = first; i < pendingCreated_.size(); ++i) {
    Component* c = pendingCreated_[i];
    if (c && !c->destroyed_) UpdateActive(c, false);
  }
  // A Created hook may itself Spawn. With 5 entries already listed, that inner build starts at 5,
  // handles its own and cuts the list back to 5, leaving the outer build's entries in place.
  pendingCreated_.resize(first);
}

// Compares the wanted state with active_ and calls a hook only when they differ, so repeated calls
// are harmless. Nothing happens before Created. RefreshSubtree passes true, so that deactivating a
// node also stops its components' routines.
void Scene::UpdateActive(Component* c, bool stopRoutinesIfInactive) {
  if (!c->created_) return;
  const bool want = c->enabled_ && !c->destroyed_ && c->node_->activeInScene_;
  if (want == c->active_) return;
  // Set before the hook runs, so a nested call from within Enabled or Disabled compares against
  // the new state.
  c->active_ = want;
  if (want) {
    // A component switched off and on again before its first start is still in toStart_;
    // waitingStart_ keeps it from being listed twice.
    if (!c->started_ && !c->waitingStart_) {
      c->waitingStart_ = true;
      toStart_.push_back(c);
    }
    c->Enabled();
  } else {
    c->Disabled();
    if (stopRoutinesIfInactive) StopRoutinesOf(*c);
  }
}

void Scene::RefreshSubtree(SceneNode* node) {
  const bool parentActive = node->parent_ ? node->parent_->activeInScene_ : true;
  node->RefreshActiveInScene(parentActive);
  // Hooks after every flag is set, so a hook sees a consistent tree. The walk copies nothing:
  // hooks that restructure this very subtree are programmer errors (asserted in debug).
  struct Walker {
    Scene& scene;
    void Visit(SceneNode* n) {
      for (size_t i = 0; i < n->components_.size(); ++i)
        scene.UpdateActive(n->components_[i].get(), true);
      for (size_t i = 0; i < n->children_.size(); ++i) Visit(n->children_[i]);
    }
  };
  Walker{*this}.Visit(node);
}

// Erasing keeps the order of the siblings. Afterwards the node is in no list at all, not even
// roots_, so the caller must attach it elsewhere or delete it.
void Scene::DetachFromParent(SceneNode* node) {
  SceneNode::NodeList& list = node->parent_ ? node->parent_->children_ : roots_;
  auto it = std::find(list.begin(), list.end(), node);
  if (it != list.end()) list.erase(it);
  node->parent_ = nullptr;
}

void Scene::Destroy(SceneNode* node, float delay) {
  if (!node || node->pendingDestroy_) return;
  // Kept as an absolute time: a delay of 2.5 asked for at 10 falls due at 12.5. The node is not
  // marked pending, so an earlier Destroy still works and the handle in this entry then reads
  // absent.
  if (delay > 0.0f) {
    delayedDestroys_.push_back({node, clock_.Time() + delay});
    return;
  }
  node->pendingDestroy_ = true;
  destroyQueue_.push_back(node);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  componentDestroyQueue_.push_back(component);
}

void Scene::DestroyNow(SceneNode* node) {
  if (!node) return;
  DestroyTree(node);
}

// Works in two walks: the first disables and marks the whole subtree while every node still
// exists, the second deletes it, children before their parent. A Disabled hook can therefore still
// reach the other nodes of the subtree.
void Scene::DestroyTree(SceneNode* node) {
  // Disabled on every active component of the subtree first, as when it is deactivated.
  struct Disabler {
    Scene& scene;
    void Visit(SceneNode* n) {
      for (auto& c : n->components_) {
        if (c->active_) {
          c->active_ = false;
          c->Disabled();
        }
        // From here UpdateActive can no longer make the component active, whatever later hooks do.
        c->destroyed_ = true;
      }
      for (size_t i = 0; i < n->children_.size(); ++i) Visit(n->children_[i]);
    }
  };
  Disabler{*this}.Visit(node);
  DetachFromParent(node);
  struct Deleter {
    Scene& scene;
    void Visit(SceneNode* n) {
      for (SceneNode* child : n->children_) {
        child->parent_ = nullptr;
        Visit(child);
      }
      for (auto& c : n->components_) {
        // Routines go while the component still exists, since destroying a coroutine also destroys
        // its locals, which may refer to it.
        scene.StopRoutinesOf(*c);
        scene.Forget(c.get());
        // Destroyed during a build, before its Created: the pending entry becomes null and
        // FinishBuild skips it.
        if (!c->created_) {
          auto pit = std::find(scene.pendingCreated_.begin(), scene.pendingCreated_.end(), c.get());
          if (pit != scene.pendingCreated_.end()) *pit = nullptr;
        }
      }
      scene.componentsDirty_ = true;
      n->components_.clear();
      --scene.nodeCount_;
      delete n;
    }
  };
  Deleter{*this}.Visit(node);
}

// DoLoad checks persistent_ on roots only, so a child has to leave its parent first or it would be
// destroyed with it.
void Scene::KeepAcrossLoads(SceneNode* node) {
  if (!node) return;
  if (node->parent_) node->SetParent(nullptr, true);
  node->persistent_ = true;
}

SceneNode* Scene::FindNode(std::string_view name) const {
  struct Finder {
    std::string_view name;
    SceneNode* Visit(SceneNode* n) const {
      // An inactive node ends the search of its whole branch, as nothing below it can be active.
      if (!n->activeInScene_) return nullptr;
      if (n->name_ == name) return n;
      for (SceneNode* c : n->children_)
        if (SceneNode* f = Visit(c)) return f;
      return nullptr;
    }
  };
  for (SceneNode* r : roots_)
    if (SceneNode* f = Finder{name}.Visit(r)) return f;
  return nullptr;
}

// Due delayed destroys are moved into destroyQueue_ first, so they are carried out in this same
// call; then components go, then nodes.
void Scene::FlushDestroys() {
  if (!delayedDestroys_.empty()) {
    const double now = clock_.Time();
    for (size_t i = 0; i < delayedDestroys_.size();) {
      DelayedDestroy& d = delayedDestroys_[i];
      if (!d.node) {
        // The last entry fills the hole and i stays, so the entry moved here is examined next. The
        // order of the list carries no meaning.
        delayedDestroys_[i] = delayedDestroys_.back();
        delayedDestroys_.pop_back();
      } else if (now + 1e-6 >= d.at) {
        // Read out first, because the next line overwrites the entry d refers to.
        SceneNode* n = d.node.Get();
        delayedDestroys_[i] = delayedDestroys_.back();
        delayedDestroys_.pop_back();
        Destroy(n);
      } else {
        ++i;
      }
    }
  }
  // A destroy requested by a Disabled hook during the flush joins this same flush.
  for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
    Component* c = componentDestroyQueue_[i];
    SceneNode& n = c->Node();
    if (c->active_) {
      c->active_ = false;
      c->Disabled();
    }
    c->destroyed_ = true;
    StopRoutinesOf(*c);
    Forget(c);
    componentsDirty_ = true;
    // The node outlives this component, so its count of listeners must fall with it. DestroyTree
    // has no need of this, as the node goes too.
    if (c->hooks_ & Component::kListensLeftView) --n.leftViewListeners_;
    auto& list = n.components_;
    // Last step for this component, since all the lines above still read it through c.
    list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
               list.end());
  }
  componentDestroyQueue_.clear();
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Handle<SceneNode> h = destroyQueue_[i];
    // A node whose ancestor went first is already gone.
    if (SceneNode* n = h.Get()) DestroyTree(n);
  }
  destroyQueue_.clear();
}

// Writes null instead of erasing, because a hook pass may be walking these lists by index and
// erasing would shift components it has not reached. The caller sets componentsDirty_ so that
// Compact removes the gaps later.
void Scene::Forget(Component* c) {
  components_[c->sceneIndex_] = nullptr;
  for (int h = 0; h < Component::kHookCount; ++h)
    if (c->hooks_ & (1u << h)) hookPasses_[h][c->hookSlots_[h]] = nullptr;
  // waitingStart_ is true exactly while the component is listed in toStart_, so the search must
  // find it.
  if (c->waitingStart_) {
    auto it = std::find(toStart_.begin(), toStart_.end(), c);
    assert(it != toStart_.end());
    *it = nullptr;
  }
}

// Closes the gaps in creation order and renumbers: in A, null, C the stored index of C goes from 2
// to 1. It must not run during a pass, which would then skip or repeat components.
void Scene::Compact() {
  if (!componentsDirty_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                    components_.end());
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneIndex_ = i;
  for (int h = 0; h < Component::kHookCount; ++h) {
    std::vector<Component*>& pass = hookPasses_[h];
    pass.erase(std::remove(pass.begin(), pass.end(), nullptr), pass.end());
    for (size_t i = 0; i < pass.size(); ++i) pass[i]->hookSlots_[h] = static_cast<uint32_t>(i);
  }
  componentsDirty_ = false;
}

// --- Loading ----------------------------------------------------------------------------------

void Scene::RegisterScene(int buildIndex, Builder builder) {
  // Registering an index again replaces its earlier builder.
  builders_[buildIndex] = std::move(builder);
}

// Requests within one frame overwrite each other: after LoadScene(2) and LoadScene(3), only 3 is
// loaded.
void Scene::LoadScene(int buildIndex) {
  if (inFrame_)
    pendingLoad_ = buildIndex;
  else
    DoLoad(buildIndex);
}

void Scene::DoLoad(int buildIndex) {
  auto it = builders_.find(buildIndex);
  assert(it != builders_.end() && "no scene registered under this build index");
  if (it == builders_.end()) return;
  // Walks backwards and checks the size again, because a Disabled hook may destroy further roots
  // at once and shorten the list.
  for (size_t i = roots_.size(); i-- > 0;) {
    if (i < roots_.size() && !roots_[i]->persistent_) DestroyTree(roots_[i]);
  }
  // The queue holds raw pointers, and some may name nodes deleted just above.
  destroyQueue_.clear();
  delayedDestroys_.clear();
  Compact();
  buildIndex_ = buildIndex;
  // Raised before the builder runs, so code called by the build already sees the new count.
  ++loadCount_;
  const size_t first = pendingCreated_.size();
  ++building_;
  it->second(*this);
  --building_;
  FinishBuild(first);
}

// --- Routines ---------------------------------------------------------------------------------

RoutineHandle Scene::StartRoutine(Component& owner, SteppedRoutine routine) {
  RoutineEntry entry;
  // Ids start at 1, which leaves 0 in runningRoutine_ to mean that none is running.
  entry.id = nextRoutineId_++;
  entry.owner = &owner;
  // The entry owns the coroutine from here on, and DestroyRoutine is what frees it.
  entry.handle = routine.Release();
  if (!entry.handle) return {};
  // The first stretch runs at once. A routine that ends in it is never listed, and its returned id
  // matches nothing in StopRoutine.
  if (!PrimeRoutine(entry)) return {entry.id};
  routines_.push_back(entry);
  return {entry.id};
}

// Runs the routine to its next suspension; false when it finished (and was freed).
bool Scene::PrimeRoutine(RoutineEntry& entry) {
  auto& p = entry.handle.promise();
  p.wait = SteppedRoutine::Wait::None;
  // A running routine may start another, which enters this method again; the outer id and stop
  // flag are saved so that the inner run does not disturb them.
  const uint64_t outer = runningRoutine_;
  const bool outerStop = stopRunning_;
  runningRoutine_ = entry.id;
  stopRunning_ = false;
  entry.handle.resume();
  const bool stopped = stopRunning_;
  // Must come before DestroyRoutine below, which would otherwise take the routine for the running
  // one and merely set the flag again.
  runningRoutine_ = outer;
  stopRunning_ = outerStop;
  if (entry.handle.done() || stopped) {
    DestroyRoutine(entry);
    return false;
  }
  entry.suspendedFrame = clock_.FrameCount();
  if (p.wait == SteppedRoutine::Wait::Seconds) entry.resumeAt = clock_.Time() + p.remaining;
  return true;
}

void Scene::DestroyRoutine(RoutineEntry& entry) {
  // A routine that stops itself (or its owner) while running is freed once it suspends.
  if (entry.id == runningRoutine_ && entry.handle) {
    // Destroying a coroutine that is not suspended is undefined behaviour, so only the wish is
    // noted and PrimeRoutine acts on it after resume returns.
    stopRunning_ = true;
    return;
  }
  if (entry.handle) entry.handle.destroy();
  entry.handle = {};
}

void Scene::StopRoutine(uint64_t id) {
  for (RoutineEntry& r : routines_)
    if (r.id == id) DestroyRoutine(r);
}

// Owners are compared by id, so a later component that reuses a table slot does not match the
// routines of the one before it.
void Scene::StopRoutinesOf(const Component& owner) {
  for (RoutineEntry& r : routines_)
    if (r.handle && r.owner.Id() == owner.Id()) DestroyRoutine(r);
}

void Scene::ResumeRoutines(bool endOfFrame) {
  // Routines started during this pass lie past count and are first looked at in a later pass.
  const size_t count = routines_.size();
  const uint64_t frame = clock_.FrameCount();
  const double now = clock_.Time();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& r = routines_[i];
    if (!r.handle) continue;
    Component* owner = r.owner.Get();
    if (!owner || owner->destroyed_) {
      DestroyRoutine(r);
      continue;
    }
    auto& p = r.handle.promise();
    bool ready = false;
    using W = SteppedRoutine::Wait;
    if (endOfFrame) {
      // Needs no frame check: a wait begun earlier in the frame ends in this frame's last pass,
      // and one begun in that pass lasts until the next frame's.
      ready = p.wait == W::EndOfFrame;
    } else {
      switch (p.wait) {
        case W::Seconds:
          // The small margin absorbs rounding: a wait due at 1.0 is ready at 0.9999995. The frame
          // test makes even a wait of zero seconds last until the next frame.
          ready = now + 1e-6 >= r.resumeAt && frame > r.suspendedFrame;
          break;
        case W::NextFrame:
          // A routine started in EveryFrame suspends before this frame's resume pass; without the
          // test, its wait for the next frame would end in the same one.
          ready = frame > r.suspendedFrame;
          break;
        case W::Until:
          ready = frame > r.suspendedFrame && p.condition && p.condition();
          break;
        case W::None:
          ready = true;
          break;
        case W::EndOfFrame:
          break;
      }
    }
    if (!ready) continue;
    // Copy out: the resumed routine may start others and grow the vector.
    RoutineEntry entry = r;
    if (!PrimeRoutine(entry)) entry.handle = {};
    // Stored by index, since r may refer to storage the vector has given up. An empty handle marks
    // the entry for removal below.
    routines_[i] = entry;
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineEntry& r) { return !r.handle; }),
                  routines_.end());
}

// --- The frame --------------------------------------------------------------------------------

void Scene::RunFrame(float unscaledDt) {
  // While this is set, LoadScene only records its request, so hooks never have the scene replaced
  // under them.
  inFrame_ = true;
  clock_.BeginFrame(unscaledDt);

  // 1. Platform answers, then input.
  using Delivery = SceneSystem::Delivery;
  for (const Delivery part : {Delivery::Answers, Delivery::Input})
    for (auto& s : systems_)
      if (s->Delivers() == part) s->DeliverEvents();

  // 2. Physics catch-up.
  physicsAccumulator_ += clock_.DeltaTime();
  // With nothing carried over, a frame of 0.05 runs two steps and leaves 0.01 for later. The
  // margin lets a sum such as 0.0199995 count as a full step.
  while (physicsAccumulator_ + 1e-6f >= kFixedStep) {
    physicsAccumulator_ -= kFixedStep;
    RunHook(hookPasses_[Component::kPhysicsStep], &Component::PhysicsStep);
    for (auto& s : systems_) s->FixedStep(kFixedStep);
  }
  // A step taken thanks to the margin leaves a tiny negative rest, which is cleared here.
  if (physicsAccumulator_ < 0.0f) physicsAccumulator_ = 0.0f;

  // 3. Started, then EveryFrame.
  StartPending();
  RunHook(hookPasses_[Component::kEveryFrame], &Component::EveryFrame);

  // 4. Routines, tweens.
  ResumeRoutines(false);
  tweens_.Advance(clock_.DeltaTime());

  // 5. AfterFrame, visibility.
  RunHook(hookPasses_[Component::kAfterFrame], &Component::AfterFrame);
  for (auto& s : systems_) s->LateUpdate();

  // 6. Draw, end-of-frame routines.
  for (auto& s : systems_) s->Draw();
  ResumeRoutines(true);

  // 7. Destroys, then a pending load.
  FlushDestroys();
  // Safe point for renumbering: this frame's passes over the lists are over.
  Compact();
  inFrame_ = false;
  if (pendingLoad_ >= 0) {
    const int index = pendingLoad_;
    // Cleared before loading, so the request is carried out once.
    pendingLoad_ = -1;
    DoLoad(index);
  }
}

// A pass visits in creation order the components there when it began: one added during the pass
// (its slot is past the end) waits for the next frame, as it has not started.
void Scene::RunHook(std::vector<Component*>& pass, void (Component::*hook)()) {
  // The list is read by index up to this count because hooks may append and reallocate it, or null
  // entries through Forget.
  const size_t n = pass.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = pass[i];
    if (c && c->active_ && c->started_) (c->*hook)();
  }
}

// Started in creation order for the components active when their turn comes, among those there
// when the pass began; one activated behind the pass's position, or added during the pass, starts
// next frame.
void Scene::StartPending() {
  if (toStart_.empty()) return;
  const auto byCreation = [](const Component* a, const Component* b) {
    // Nulls sort behind all components, and two nulls count as equal, as std::sort requires a
    // consistent order.
    return b == nullptr ? a != nullptr : a != nullptr && a->sceneIndex_ < b->sceneIndex_;
  };
  std::sort(toStart_.begin(), toStart_.end(), byCreation);
  const size_t end = components_.size();
  size_t next = 0;  // creation slot the pass has reached
  for (size_t i = 0; i < toStart_.size(); ++i) {
    const size_t before = toStart_.size();
    Component* c = toStart_[i];
    // Suppose slots 3 and 7 wait, and Started on 3 activates 1 and 5. With next at 4, slot 1 is
    // passed over until the next frame, while 5 and then 7 start in this pass.
    if (!c || c->sceneIndex_ < next || c->sceneIndex_ >= end) continue;
    next = c->sceneIndex_ + 1;
    if (c->active_ && !c->started_) {
      // Set before the hook, so a component that switches itself off and on inside Started is not
      // listed again.
      c->started_ = true;
      c->Started();
    }
    // Those a hook activated join the rest of the pass in creation order.
    if (toStart_.size() != before)
      std::sort(toStart_.begin() + static_cast<long>(i) + 1, toStart_.end(), byCreation);
  }
  // Kept: those still active and waiting. One inactive now is listed again when activated.
  const auto done = [](Component* c) {
    if (!c) return true;
    if (c->active_ && !c->started_) return false;
    // Cleared together with leaving the list, which lets UpdateActive list the component again
    // later.
    c->waitingStart_ = false;
    return true;
  };
  toStart_.erase(std::remove_if(toStart_.begin(), toStart_.end(), done), toStart_.end());
}

// After the 0.05 frame above, 0.01 of a 0.02 step remains, giving 0.5.
float Scene::StepFraction() const {
  const float fraction = physicsAccumulator_ / kFixedStep;
  return fraction < 0.0f ? 0.0f : fraction > 1.0f ? 1.0f : fraction;
}

// The count is taken first, so components added by a handler are not told of this change;
// destroyed ones are null and inactive ones are skipped.
void Scene::SendAppFocus(bool focused) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->active_) c->AppFocus(focused);
}

void Scene::SendAppQuit() {
  // Fixed before the handlers run, as in SendAppFocus, so one that adds components cannot prolong
  // the loop.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->active_) c->AppQuit();
}

}  // namespace plk
