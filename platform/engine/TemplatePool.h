#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Template.h"

namespace plk {

class Scene;

// Copies of a template made once, at load, and handed out instead of spawned: a burst of breaks
// then builds nothing and frees nothing.
//
// The copies wait inactive under the pool's own root node (at the origin), so they are Created at
// load but not Enabled. Acquire puts a copy back into the pose the template built it in (every
// node's local placement and active flag), moves it to the requested world pose and activates it:
// Enabled (and, the first time, Started) run as for a fresh copy, and components reset their own
// state there. Release deactivates it: Disabled runs and its routines stop. A released copy is
// not destroyed, so handles to it stay valid and see it inactive.
//
// When every copy is out, Acquire takes back the one handed out longest ago. Copies destroyed by
// someone else (the scene's next load destroys them all) simply leave the pool; Acquire returns
// null once none is left.
class TemplatePool {
 public:
  TemplatePool(Scene& scene, const Template& tmpl, size_t count);
  ~TemplatePool();
  TemplatePool(const TemplatePool&) = delete;
  TemplatePool& operator=(const TemplatePool&) = delete;

  SceneNode* Acquire(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0));
  // Takes back a copy of this pool; releasing one already released does nothing.
  void Release(SceneNode* copy);

  bool Owns(const SceneNode* node) const;
  // Copies still alive, and of them those handed out.
  size_t Size() const;
  size_t ActiveCount() const;
  SceneNode* Root() const { return root_.Get(); }

 private:
  // A node of a copy as the template built it.
  struct Pose {
    Handle<SceneNode> node;
    glm::vec3 position;  // local
    glm::quat rotation;  // local
    glm::vec3 scale;     // local
    bool active;         // own flag
  };
  struct Slot {
    Handle<SceneNode> copy;
    size_t firstPose = 0;  // its nodes in poses_, the copy's root first
    size_t poseCount = 0;
    uint64_t acquired = 0;  // order of the last Acquire; 0 while released
  };

  static void Record(SceneNode& node, SceneVector<Pose>& out);
  void Restore(const Slot& slot);

  Handle<SceneNode> root_;
  SceneVector<Slot> slots_;  // in the scene's memory, reused by the next load's pools
  SceneVector<Pose> poses_;
  uint64_t acquireCounter_ = 0;
};

}  // namespace plk
