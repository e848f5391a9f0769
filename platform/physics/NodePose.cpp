#include "platform/physics/NodePose.h"

#include <LinearMath/btMatrix3x3.h>

#include <cstdint>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/SceneNode.h"
#include "platform/physics/BulletMath.h"

namespace plk {
namespace {

// Most nodes have the identity rotation and unit scale: those skip the arithmetic.
bool IsIdentity(const glm::quat& q) { return q.w == 1.0f && q.x == 0 && q.y == 0 && q.z == 0; }
bool IsUnit(const glm::vec3& s) { return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f; }

void Compose(Pose& p, const ParentPose& parent, const SceneNode& node) {
  const btVector3 local = Bt(node.LocalPosition());
  p.position += parent.plain ? local : parent.linear * local;
  if (!IsIdentity(node.LocalRotation())) {
    p.rotation *= Bt(node.LocalRotation());
    p.rotated = true;
  }
  if (!IsUnit(node.LocalScale())) p.scale *= Bt(node.LocalScale());
}

// `p`, the chain above `node`, becomes the chain down to it.
void Extend(ParentPose& p, const SceneNode& node) {
  Compose(p, p, node);
  const bool rotated = !IsIdentity(node.LocalRotation());
  const bool scaled = !IsUnit(node.LocalScale());
  if (rotated || scaled) {
    btMatrix3x3 local =
        rotated ? btMatrix3x3(Bt(node.LocalRotation())) : btMatrix3x3::getIdentity();
    if (scaled) local = local.scaled(Bt(node.LocalScale()));
    p.linear = p.plain ? local : p.linear * local;
    p.plain = false;
  }
}

ParentPose ChainPose(const SceneNode& node) {
  ParentPose p;
  if (const SceneNode* parent = node.Parent()) p = ChainPose(*parent);
  Extend(p, node);
  return p;
}

}  // namespace

Pose PoseOf(const SceneNode& node) {
  Pose p;
  if (const SceneNode* parent = node.Parent()) {
    const ParentPose chain = ChainPose(*parent);
    p = chain;
    Compose(p, chain, node);
  } else {
    Compose(p, ParentPose(), node);
  }
  return p;
}

Pose ChainPoses::Of(const SceneNode& node) {
  const SceneNode* parent = node.Parent();
  if (!parent) return PoseOf(node);
  const ParentPose& chain = Chain(*parent);
  Pose p = chain;
  Compose(p, chain, node);
  return p;
}

const ParentPose& ChainPoses::Chain(const SceneNode& node) {
  const uint64_t stamp = node.TransformStamp();
  // The address mixed (Fibonacci hashing) so that nodes made one after another spread out.
  const uint64_t mixed =
      static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&node)) * 0x9E3779B97F4A7C15ull;
  Kept& kept = kept_[mixed >> (64 - kKeptBits)];
  if (kept.node == &node && kept.stamp == stamp) return kept.chain;
  // Worked out from the parent's kept chain: a moving wall's parts, and theirs, extend one chain.
  // The parent's may sit in this very place, and is then extended where it is.
  static const ParentPose kRoot;
  const SceneNode* parent = node.Parent();
  kept.chain = parent ? Chain(*parent) : kRoot;
  Extend(kept.chain, node);
  kept.node = &node;
  kept.stamp = stamp;
  return kept.chain;
}

glm::vec3 AbsScale(const Pose& pose) { return glm::abs(Glm(pose.scale)); }

}  // namespace plk
