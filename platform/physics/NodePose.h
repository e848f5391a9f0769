#pragma once
// A node's world placement in Bullet's math, read straight from the scene tree. The physics reads
// it for every moved node at every step, so it is composed in one walk up the parents rather than
// through the node's 4x4 matrices.
#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>

namespace plk {

class SceneNode;

struct Pose {
  btVector3 position{0, 0, 0};
  btQuaternion rotation = btQuaternion::getIdentity();
  btVector3 scale{1, 1, 1};
  bool rotated = false;  // rotation is not the identity
};

// A parent chain's placement, with the linear part kept whole to place the children's offsets.
struct ParentPose : Pose {
  btMatrix3x3 linear = btMatrix3x3::getIdentity();  // the chain's rotation and scale
  bool plain = true;                                // linear is the identity
};

// The same arithmetic as SceneNode's Position(), Rotation() and LossyScale().
Pose PoseOf(const SceneNode& node);

// Poses of many nodes read one after another, step after step: the chain down to each parent is
// kept while nothing on it moves and is extended from its own parent's, so the parts of a moving
// wall share one worked out once, and parts moving under parents standing still (bobbing, tweened)
// reuse theirs from step to step.
class ChainPoses {
 public:
  // Equal to PoseOf(node).
  Pose Of(const SceneNode& node);

 private:
  // Room for the chains of every moving part's parents in a course; two sharing a place only cost
  // working one out again.
  static constexpr int kKeptBits = 6;
  static constexpr size_t kKept = size_t{1} << kKeptBits;
  struct Kept {
    const SceneNode* node = nullptr;  // whose chain this is, its own placement included
    uint64_t stamp = 0;               // the node's transform stamp when it was worked out
    ParentPose chain;
  };

  // The chain from the root down to `node`.
  const ParentPose& Chain(const SceneNode& node);

  std::array<Kept, kKept> kept_;  // placed by the node's address
};
// The size of the pose's scale along each axis: shapes are built for it, mirroring aside.
glm::vec3 AbsScale(const Pose& pose);

}  // namespace plk
