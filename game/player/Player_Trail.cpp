/*
 * Each frame copies the live particles out, turns the last one against the parent's local roll,
 * and writes them all back.
 */
#include "game/player/Player_Trail.h"

#include "platform/engine/SceneNode.h"

namespace plk {

void Player_Trail::Created() {
  trailParticles = Node().GetComponent<ParticleSystem>();
  if (const ParticleSystem* ps = trailParticles.Get()) FitBuffer(*ps);
}

void Player_Trail::FitBuffer(const ParticleSystem& ps) {
  const size_t capacity = static_cast<size_t>(ps.maxParticles);
  if (particleBuffer.size() < capacity) particleBuffer.resize(capacity);
}

void Player_Trail::AfterFrame() {
  if (!trailParticles) trailParticles = Node().GetComponent<ParticleSystem>();
  ParticleSystem* ps = trailParticles.Get();
  if (!ps) return;
  FitBuffer(*ps);
  const int n = ps->GetParticles(particleBuffer);
  if (n >= 1) {
    const SceneNode* piece = Node().Parent();
    const float z = piece ? piece->LocalEulerAngles().z : 0.0f;
    // The roll is negated: a parent at 30 degrees gives the particle -30.
    targetRot = glm::vec3(0.0f, 0.0f, -z);
    particleBuffer[static_cast<size_t>(n - 1)].rotation3D = targetRot;
  }
  // The loop-free edit above touched only this component's buffer; without this write the system
  // would keep the old rotation.
  ps->SetParticles(std::span<const Particle>(particleBuffer.data(), static_cast<size_t>(n)));
}

}  // namespace plk
