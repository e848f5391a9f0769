#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace plk {

class SceneNode;
class Collider;

// One point of a solid contact, seen from the receiver: the normal points from the other collider
// toward the receiver.
struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

// What a contact or trigger hook is told about the other side. Valid only during the hook.
struct Contact {
  Collider* collider = nullptr;          // the other collider
  SceneNode* node = nullptr;             // the other collider's node
  std::span<const ContactPoint> points;  // empty for triggers
};

// A press on a UI element, in screen pixels (origin bottom-left, y up).
struct PointerEvent {
  glm::vec2 screenPosition{0.0f};
  int pointerId = 0;
};

}  // namespace plk
