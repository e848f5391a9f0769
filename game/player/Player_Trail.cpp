#include "game/player/Player_Trail.h"

#include "platform/engine/SceneNode.h"

namespace plk {

void Player_Trail::AfterFrame() {
  if (!_ps) _ps = Node().GetComponent<ParticleSystem>();
  ParticleSystem* ps = _ps.Get();
  if (!ps) return;
  const size_t capacity = static_cast<size_t>(ps->maxParticles);
  if (_particles.size() < capacity) _particles = std::vector<Particle>(capacity);
  const int n = ps->GetParticles(_particles);
  if (n >= 1) {
    const SceneNode* piece = Node().Parent();
    const float z = piece ? piece->LocalEulerAngles().z : 0.0f;
    targetRot = glm::vec3(0.0f, 0.0f, -z);
    _particles[static_cast<size_t>(n - 1)].rotation3D = targetRot;
  }
  ps->SetParticles(std::span<const Particle>(_particles.data(), static_cast<size_t>(n)));
}

}  // namespace plk
