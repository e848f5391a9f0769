#pragma once
// A node's world placement in Bullet's math, read straight from the scene tree. The physics reads
// it for every moved node at every step, so it is composed in one walk up the parents rather than
// through the node's 4x4 matrices.
#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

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

// Poses of many nodes read one after another: the parts of a row sit side by side under one
// moving parent, so its chain is worked out once for the run of its children, while it stays put.
class ChainPoses {
 public:
  // Equal to PoseOf(node).
  Pose Of(const SceneNode& node);

 private:
  const SceneNode* parent_ = nullptr;  // whose chain is kept; null for none
  uint64_t parentStamp_ = 0;           // the parent's transform stamp when it was worked out
  ParentPose chain_;
};
// The size of the pose's scale along each axis: shapes are built for it, mirroring aside.
glm::vec3 AbsScale(const Pose& pose);

}  // namespace plk
