#pragma once
// A node's world placement in Bullet's math, read straight from the scene tree. The physics reads
// it for every moved node at every step, so it is composed in one walk up the parents rather than
// through the node's 4x4 matrices.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include <glm/vec3.hpp>

namespace plk {

class SceneNode;

struct Pose {
  btVector3 position{0, 0, 0};
  btQuaternion rotation = btQuaternion::getIdentity();
  btVector3 scale{1, 1, 1};
  bool rotated = false;  // rotation is not the identity
};

// The same arithmetic as SceneNode's Position(), Rotation() and LossyScale().
Pose PoseOf(const SceneNode& node);
// The size of the pose's scale along each axis: shapes are built for it, mirroring aside.
glm::vec3 AbsScale(const Pose& pose);

}  // namespace plk
