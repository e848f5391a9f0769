#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneMemory.h"
#include "platform/render/ParticleSystem.h"

namespace plk {

// On the piece's trail: gives the newest trail particle the piece's current roll, so the trail
// leaves copies of the shape turned as the piece was.
class Player_Trail final : public Component {
 public:
  Handle<ParticleSystem> trailParticles;  // the trail's particle system, on this object
  SceneVector<Particle> particleBuffer;   // reused; grows only with the system's maximum count
  glm::vec3 targetRot{0.0f};              // Euler degrees given to the newest particle

  // At load: the buffer is sized for the system's maximum count, so the first frame in play
  // finds it ready.
  void Created() override;
  // After every frame's updates: turns the newest particle.
  void AfterFrame() override;

 private:
  void FitBuffer(const ParticleSystem& ps);
};

}  // namespace plk
