#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/engine/SceneMemory.h"
#include "platform/render/DrawList.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace plk {

// One live particle, as read and written through ParticleSystem::GetParticles / SetParticles.
struct Particle {
  glm::vec3 position{0.0f};           // world space, or the node's space when simulated locally
  glm::vec3 velocity{0.0f};           // units per second, in the same space
  glm::vec3 rotation3D{0.0f};         // Euler degrees, applied as SceneNode's (z, then x, then y)
  glm::vec3 angularVelocity3D{0.0f};  // degrees per second
  float startSize = 1.0f;
  glm::vec4 startColor{1.0f};
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;  // the particle dies when this reaches 0
};

struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;
};

enum class EmitShape : uint8_t {
  Point,   // from the node, in every direction
  Sphere,  // from inside a ball of `radius`, outward
  Circle,  // from inside a disc of `radius` in the node's xy plane, outward in that plane
  Cone,    // from a disc of `radius`, within `angle` degrees of the node's up (+y)
};

enum class SimulationSpace : uint8_t { Local, World };

// Emits, moves and draws small meshes (a camera-facing quad unless `mesh` is set). Simulated once
// per frame in step 5, before visibility. Live particles are kept oldest first, so the last one
// is the newest. Storage grows only when maxParticles does; a steady frame allocates nothing.
class ParticleSystem final : public Renderer {
 public:
  // --- Main ---
  float duration = 1.0f;  // length of one emission cycle in seconds
  bool looping = true;
  bool playOnAwake = true;  // starts playing each time the component is enabled
  bool useUnscaledTime = false;
  FloatRange startLifetime{1.0f, 1.0f};
  FloatRange startSpeed{2.0f, 2.0f};
  FloatRange startSize{0.2f, 0.2f};
  FloatRange startRotation{0.0f, 0.0f};    // degrees about z
  FloatRange angularVelocity{0.0f, 0.0f};  // degrees per second about z
  glm::vec4 startColor{1.0f};
  float gravityModifier = 0.0f;  // times 9.81 units per second squared, downward in world y
  int maxParticles = 100;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  uint32_t randomSeed = 0;  // 0 derives one from the component, so systems differ

  // --- Emission ---
  float rateOverTime = 10.0f;     // particles per second while emitting
  float rateOverDistance = 0.0f;  // particles per world unit the node moves while emitting
  SceneVector<ParticleBurst> bursts;

  // --- Shape ---
  EmitShape shape = EmitShape::Cone;
  float radius = 0.0f;
  float angle = 25.0f;

  // --- Over lifetime: multipliers from birth to death, interpolated linearly ---
  glm::vec4 colorAtBirth{1.0f};
  glm::vec4 colorAtDeath{1.0f};
  float sizeAtBirth = 1.0f;
  float sizeAtDeath = 1.0f;

  // --- Look ---
  // Ribbon: the live particles are drawn as one strip through them, oldest to newest, each
  // particle's size wide and its colour, soft toward both edges; `mesh` and `sprite` are not used.
  // The strip lies in the world's xy plane.
  bool ribbon = false;
  std::shared_ptr<const Mesh> mesh;      // null: a 1 x 1 quad facing the camera
  std::shared_ptr<const Sprite> sprite;  // null: plain colour
  BlendMode blend = BlendMode::Alpha;
  bool lit = false;

  void Play();
  // Stops emitting; `clear` also removes the live particles at once.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits `count` particles now (capped by maxParticles), playing or not.
  void Emit(int count);
  // From Play until Stop, or until a non-looping cycle has ended and its particles have died.
  bool IsPlaying() const { return playing_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  // Copies up to out.size() live particles, oldest first; returns how many were copied.
  int GetParticles(std::span<Particle> out) const;
  // Replaces the live particles by these (at most maxParticles of them).
  void SetParticles(std::span<const Particle> particles);

  glm::vec4 CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;

  bool WorldBounds(Bounds& out) const override;
  // At spawn: room for maxParticles, so that emitting and drawing them allocate nothing.
  void Created() override;
  // Enabling plays when playOnAwake is set; disabling stops and clears.
  void Enabled() override;
  void Disabled() override;

 protected:
  void Collect(FrameBuilder& frame) const override;
  void Simulate(float dt, float unscaledDt) override;

 private:
  void EmitOne(const glm::mat4& nodeToWorld);
  void CollectRibbon(FrameBuilder& frame) const;
  float Pick(const FloatRange& r);
  glm::vec3 WorldPosition(const Particle& p) const;

  // In the scene's memory, which the next load's systems reuse.
  SceneVector<Particle> particles_;
  mutable SceneVector<MeshInstance> instances_;
  mutable SceneVector<QuadVertex> ribbon_;  // the strip's triangles, six vertices a joint
  Random random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;       // into the current cycle
  float rateCarry_ = 0.0f;  // fractional particles owed by the rates
  glm::vec3 lastEmitterPosition_{0.0f};
};

}  // namespace plk
