/*
 * Steps a value or 3-vector along a critically damped spring, using the closed-form solution with
 * an approximated exponential. Both overloads cap the distance to cover, decay offset and velocity
 * by one shared factor, then stop at the target if passed. Only the caller's velocity carries over
 * between calls.
 */
#include "platform/engine/DampToward.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace plk {
namespace {
// Approximates exp(-x) for x >= 0: smoothTime 0.5 and dt 0.1 give x = 0.4 and about 0.670.
float DecayFactor(float omega, float dt) {
  const float x = omega * dt;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

float DampToward(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  // Keeps the division below finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float k = DecayFactor(omega, dt);
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float clampedTarget = current - change;
  // Needs the old velocity, so it comes before the update.
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * k;
  float result = clampedTarget + (change + temp) * k;
  // Passed the requested target as seen from the current value: stop on it.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

glm::vec3 DampToward(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float k = DecayFactor(omega, dt);
  glm::vec3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float length = glm::length(change);
  // Scales all axes together, keeping the direction; an infinite limit never gets here.
  if (length > maxChange && length > 0.0f) change *= maxChange / length;
  const glm::vec3 clampedTarget = current - change;
  const glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * k;
  glm::vec3 result = clampedTarget + (change + temp) * k;
  // Positive once the result lies beyond the target along the line of approach.
  if (glm::dot(target - current, result - target) > 0.0f) {
    result = target;
    velocity = glm::vec3(0.0f);
  }
  return result;
}

}  // namespace plk
