#pragma once
#include <glm/vec3.hpp>
#include <limits>

namespace plk {

constexpr float kUnlimitedSpeed = std::numeric_limits<float>::infinity();

// Critically damped smoothing of `current` toward `target`. `velocity` is the caller's state,
// carried from one call to the next. The step never passes the target: when it would, it lands on
// the target and the velocity becomes 0.
float DampToward(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kUnlimitedSpeed);
// The same on a 3-vector as a whole (the speed limit bounds the vector's length).
glm::vec3 DampToward(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float dt, float maxSpeed = kUnlimitedSpeed);

}  // namespace plk
