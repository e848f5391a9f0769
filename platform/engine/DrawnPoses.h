#pragma once
#include <glm/mat4x4.hpp>
#include <vector>

namespace plk {

class SceneNode;

// Where the things that the fixed physics steps move are drawn: between their poses at the last two
// steps, as far along as the frame's time has gone into the next step, so motion looks even at
// 60, 120 or 144 frames a second while the game reads only the stepped poses. The physics fills
// it in step 5, the renderers read it in step 6.
class DrawnPoses {
 public:
  // Forgets the last frame's shifts.
  void Clear() { shifts_.clear(); }
  // Room for `count` shifts a frame.
  void Reserve(size_t count) { shifts_.reserve(count); }
  // `node` and everything under it are drawn moved by `shift` (drawn = shift * stepped).
  void Add(const SceneNode& node, const glm::mat4& shift) { shifts_.push_back({&node, shift}); }
  bool Empty() const { return shifts_.empty(); }
  // The world matrix `node` is drawn with: its own, moved by the shift of the nearest of it and
  // its ancestors that has one.
  glm::mat4 LocalToWorld(const SceneNode& node) const;

 private:
  struct Shift {
    const SceneNode* node;  // the moved node; valid for the frame it was added in
    glm::mat4 shift;
  };
  std::vector<Shift> shifts_;  // keeps its capacity: a frame adds without allocating
};

}  // namespace plk
