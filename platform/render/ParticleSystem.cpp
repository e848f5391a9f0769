/*
 * Simulates a pool of particles on the CPU and hands them to the frame as mesh instances or as one
 * ribbon strip. Simulate ages and moves the living, removes the dead, then emits what bursts,
 * elapsed time and distance travelled call for; explicit emission goes through the same path.
 * Positions are kept in world or node space, and the drawing and bounds code applies the node's
 * transform only to the latter. Size and colour are not stored per frame but derived from the
 * remaining lifetime. The collecting methods are const and refill reusable buffers.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "platform/engine/SceneNode.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/Texture.h"

namespace plk {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Across a ribbon: transparent at both edges, whole over the middle half: a soft-edged streak.
const std::shared_ptr<const Texture>& SoftStripe() {
  static const std::shared_ptr<const Texture> stripe = std::make_shared<Texture>(
      1, 16,
      [](uint8_t* pixels, int, int h) {
        for (int y = 0; y < h; ++y) {
          const float across =
              std::abs((static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f) * 2.0f;
          // Opacity is full up to halfway out, then eases to zero with a smoothstep. With 16 rows,
          // row 4 has across 0.4375 and alpha 255, while row 0 has across 0.9375, t 0.125 and
          // alpha 11.
          const float t = std::clamp((1.0f - across) / 0.5f, 0.0f, 1.0f);
          pixels[4 * y + 0] = pixels[4 * y + 1] = pixels[4 * y + 2] = 255;
          pixels[4 * y + 3] = static_cast<uint8_t>(255.0f * t * t * (3.0f - 2.0f * t) + 0.5f);
        }
      },
      false);
  return stripe;
}

// Radius of an origin-centred sphere that holds the mesh's box, so it stays valid however a
// particle is turned. A unit quad gives about 0.707.
float MeshRadius(const Mesh& mesh) {
  const Bounds& b = mesh.LocalBounds();
  return glm::length(glm::max(glm::abs(b.min), glm::abs(b.max)));
}

}  // namespace

void ParticleSystem::Created() {
  const size_t room = static_cast<size_t>(std::max(maxParticles, 0));
  particles_.reserve(room);
  instances_.reserve(room);
  // Six vertices per joint covers the strip, which needs six for each gap between neighbours.
  if (ribbon) ribbon_.reserve(room * 6);
}

void ParticleSystem::Enabled() {
  Renderer::Enabled();
  if (playOnAwake) Play();
}

void ParticleSystem::Disabled() {
  Renderer::Disabled();
  // Clearing here means a re-enabled system starts with no leftover particles.
  Stop(true);
}

void ParticleSystem::Play() {
  // A system that has finished emitting but still has live particles passes this check, so Play
  // restarts its cycle and keeps those particles.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  // Without this reset, distance covered while stopped would count toward rateOverDistance on the
  // next step.
  lastEmitterPosition_ = Node().Position();
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

float ParticleSystem::Pick(const FloatRange& r) {
  return r.min == r.max ? r.min : random_.Range(r.min, r.max);
}

// Works whether or not the system is playing; requests beyond maxParticles are dropped, not
// queued.
void ParticleSystem::Emit(int count) {
  const glm::mat4 toWorld = Node().LocalToWorld();
  for (int i = 0; i < count; ++i) EmitOne(toWorld);
}

void ParticleSystem::EmitOne(const glm::mat4& toWorld) {
  if (maxParticles <= 0 || particles_.size() >= static_cast<size_t>(maxParticles)) return;
  // Covers a maxParticles raised after Created, so the pool grows once instead of in steps.
  if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(maxParticles);
  // Seeding waits for the first particle, so a randomSeed set before then takes effect and later
  // changes do not. Zero derives the seed from the component's index.
  if (!seeded_) {
    random_.Seed(randomSeed ? randomSeed : 0x5eed0000u + Id().index);
    seeded_ = true;
  }
  glm::vec3 dir(0.0f, 1.0f, 0.0f), pos(0.0f);
  switch (shape) {
    case EmitShape::Point:
    case EmitShape::Sphere: {
      // A uniform z with a uniform angle spreads directions evenly over the sphere; picking two
      // angles would crowd the poles.
      const float z = random_.Range(-1.0f, 1.0f);
      const float a = random_.Range(0.0f, 360.0f) * kDegToRad;
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = {r * std::cos(a), r * std::sin(a), z};
      // The cube root makes the fill even by volume, since half the radius encloses only an eighth
      // of it.
      if (shape == EmitShape::Sphere) pos = dir * radius * std::cbrt(random_.Range(0.0f, 1.0f));
      break;
    }
    case EmitShape::Circle: {
      const float a = random_.Range(0.0f, 360.0f) * kDegToRad;
      dir = {std::cos(a), std::sin(a), 0.0f};
      // The square root makes the fill even by area; a plain random radius would bunch particles
      // at the centre.
      pos = dir * radius * std::sqrt(random_.Range(0.0f, 1.0f));
      break;
    }
    case EmitShape::Cone: {
      const float theta = random_.Range(0.0f, angle) * kDegToRad;
      const float phi = random_.Range(0.0f, 360.0f) * kDegToRad;
      // The cone opens along +y. Position below reuses phi, so each particle leans away from the
      // axis on the side where it starts.
      dir = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      const float r = radius * std::sqrt(random_.Range(0.0f, 1.0f));
      pos = {r * std::cos(phi), 0.0f, r * std::sin(phi)};
      break;
    }
  }
  Particle p;
  const float speed = Pick(startSpeed);
  if (simulationSpace == SimulationSpace::World) {
    p.position = glm::vec3(toWorld * glm::vec4(pos, 1.0f));
    // Only the rotation is applied, so scaling the node moves the spawn point but leaves the speed
    // alone.
    p.velocity = Node().Rotation() * dir * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  p.rotation3D = {0.0f, 0.0f, Pick(startRotation)};
  p.angularVelocity3D = {0.0f, 0.0f, Pick(angularVelocity)};
  p.startSize = Pick(startSize);
  p.startColor = startColor;
  // The floor keeps the age fraction in CurrentColor and CurrentSize from dividing by zero.
  p.startLifetime = std::max(1e-4f, Pick(startLifetime));
  p.remainingLifetime = p.startLifetime;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float scaledDt, float unscaledDt) {
  const float dt = useUnscaledTime ? unscaledDt : scaledDt;
  if (dt <= 0.0f) return;
  // Living particles advance even after emission stops. Doing this before emitting spares newborns
  // a full step of ageing and frees pool slots for them.
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity.y -= gravityModifier * kGravity * dt;
    p.position += p.velocity * dt;
    p.rotation3D += p.angularVelocity3D * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

  if (emitting_) {
    const float cycle = std::max(0.01f, duration);
    float left = dt;
    // Each pass covers the part of the step inside one cycle. With a cycle of 1, time_ 0.9 and dt
    // 0.3, a looping system covers 0.9 to 1.0, then 0 to 0.2; a non-looping one stops after the
    // first pass.
    while (emitting_) {
      const float end = time_ + left;
      const float cycleEnd = std::min(end, cycle);
      int burstCount = 0;
      // The half-open window makes a burst on the boundary between two steps fire once, in the
      // later one.
      for (const ParticleBurst& b : bursts)
        if (b.time >= time_ && b.time < cycleEnd) burstCount += b.count;
      rateCarry_ += rateOverTime * (cycleEnd - time_);
      Emit(burstCount);
      if (end < cycle) {
        time_ = end;
        break;
      }
      left = end - cycle;
      time_ = 0.0f;
      if (!looping) emitting_ = false;
    }
    const glm::vec3 here = Node().Position();
    const glm::vec3 from = lastEmitterPosition_;
    rateCarry_ += rateOverDistance * glm::length(here - from);
    lastEmitterPosition_ = here;
    // Whole particles are emitted and the fraction carries over: at 10 per second and dt 0.25, 2.5
    // are due, so 2 appear and 0.5 waits. Particles refused by a full pool are still subtracted,
    // so no backlog builds up.
    const int owed = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(owed);
    const glm::mat4 toWorld = Node().LocalToWorld();
    for (int i = 0; i < owed; ++i) {
      const size_t count = particles_.size();
      EmitOne(toWorld);
      // An unchanged count means the pool was full, and back() would then be an older particle.
      // Local particles travel with the node and need no spreading.
      if (particles_.size() == count || simulationSpace != SimulationSpace::World) continue;
      // Spread along the way the node came this frame, each as old as the time since the node
      // passed its place: a fast node leaves an even line, not a clump a frame.
      const float behind = 1.0f - static_cast<float>(i + 1) / static_cast<float>(owed);
      Particle& p = particles_.back();
      p.position += (from - here) * behind;
      p.remainingLifetime = std::max(1e-4f, p.remainingLifetime - behind * dt);
    }
  }
  // The system counts as playing until its last particle dies.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

// Replaces the whole pool; entries beyond maxParticles are ignored.
void ParticleSystem::SetParticles(std::span<const Particle> in) {
  const size_t n = std::min(in.size(), static_cast<size_t>(std::max(0, maxParticles)));
  particles_.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& p) const {
  // Runs from 0 at birth to 1 at death. The clamp covers particles handed in through SetParticles
  // with more life left than their starting lifetime.
  const float t = 1.0f - p.remainingLifetime / p.startLifetime;
  return p.startColor * glm::mix(colorAtBirth, colorAtDeath, glm::clamp(t, 0.0f, 1.0f));
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  const float t = 1.0f - p.remainingLifetime / p.startLifetime;
  return p.startSize * glm::mix(sizeAtBirth, sizeAtDeath, glm::clamp(t, 0.0f, 1.0f));
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == SimulationSpace::World) return p.position;
  return glm::vec3(Node().LocalToWorld() * glm::vec4(p.position, 1.0f));
}

bool ParticleSystem::WorldBounds(Bounds& out) const {
  if (particles_.empty()) return false;
  const float meshRadius = MeshRadius(mesh ? *mesh : *MeshFactory::SharedQuad());
  const glm::mat4 toWorld = Node().LocalToWorld();
  const bool local = simulationSpace == SimulationSpace::Local;
  for (size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    const glm::vec3 c = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
    const glm::vec3 r(CurrentSize(p) * meshRadius);
    // The first particle replaces whatever the caller left in out, so stale bounds cannot widen
    // the result.
    if (i == 0) out = {c - r, c + r};
    out.Encapsulate(c - r);
    out.Encapsulate(c + r);
  }
  return true;
}

// Joins particles in pool order, which is birth order for emitted ones because removal keeps the
// order. A single particle has no direction to run in and draws nothing.
void ParticleSystem::CollectRibbon(FrameBuilder& frame) const {
  ribbon_.clear();
  const size_t n = particles_.size();
  if (n < 2) return;
  const glm::mat4 toWorld =
      simulationSpace == SimulationSpace::Local ? Node().LocalToWorld() : glm::mat4(1.0f);
  // Each joint's two edge points: half the particle's size either side of the strip, across the
  // way it runs there (the mean of the segments either side).
  glm::vec3 prevLeft(0.0f), prevRight(0.0f);
  glm::vec4 prevColor(0.0f);
  glm::vec2 across(0.0f, 1.0f);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3 p = glm::vec3(toWorld * glm::vec4(particles_[i].position, 1.0f));
    // Indices are clamped at both ends, so the first and last joints take their direction from
    // their one segment.
    const glm::vec3 before =
        glm::vec3(toWorld * glm::vec4(particles_[i ? i - 1 : 0].position, 1.0f));
    const glm::vec3 after =
        glm::vec3(toWorld * glm::vec4(particles_[std::min(i + 1, n - 1)].position, 1.0f));
    const glm::vec2 run(after - before);
    // Coinciding neighbours give no direction, so the previous joint's is kept; normalizing a zero
    // vector would give NaN corners.
    if (glm::dot(run, run) > 1e-10f) across = glm::normalize(glm::vec2(-run.y, run.x));
    const glm::vec3 half = glm::vec3(across, 0.0f) * (CurrentSize(particles_[i]) * 0.5f);
    const glm::vec4 color = CurrentColor(particles_[i]);
    const glm::vec3 left = p + half, right = p - half;
    if (i > 0) {
      // Two triangles fill the quad between the previous joint and this one. The v coordinate goes
      // from 0 on the left edge to 1 on the right, running across the stripe's fade.
      ribbon_.push_back({prevLeft, {0.5f, 0.0f}, prevColor});
      ribbon_.push_back({prevRight, {0.5f, 1.0f}, prevColor});
      ribbon_.push_back({right, {0.5f, 1.0f}, color});
      ribbon_.push_back({prevLeft, {0.5f, 0.0f}, prevColor});
      ribbon_.push_back({right, {0.5f, 1.0f}, color});
      ribbon_.push_back({left, {0.5f, 0.0f}, color});
    }
    prevLeft = left;
    prevRight = right;
    prevColor = color;
  }
  frame.AddTriangles(SoftStripe().get(), ribbon_, blend, sortingOrder, Node().Position());
}

void ParticleSystem::Collect(FrameBuilder& frame) const {
  if (particles_.empty()) return;
  if (ribbon) {
    CollectRibbon(frame);
    return;
  }
  const Mesh& drawn = mesh ? *mesh : *MeshFactory::SharedQuad();
  const glm::mat4 toWorld =
      simulationSpace == SimulationSpace::Local ? Node().LocalToWorld() : glm::mat4(1.0f);
  instances_.clear();
  for (const Particle& p : particles_) {
    // Applied right to left: size, then spin about the particle's own centre, then its position,
    // then the node's transform for local particles.
    const glm::mat4 model = toWorld * glm::translate(glm::mat4(1.0f), p.position) *
                            glm::mat4_cast(SceneNode::EulerToQuat(p.rotation3D)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(CurrentSize(p)));
    instances_.push_back(FrameBuilder::MakeInstance(model, CurrentColor(p)));
  }
  // Packed as the corner followed by the extent, not as two corners; without a sprite it spans the
  // full 0 to 1 range.
  const glm::vec4 uvRect = sprite ? glm::vec4(sprite->uvMin, sprite->uvMax - sprite->uvMin)
                                  : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  frame.AddMeshInstances(drawn, sprite ? sprite->texture.get() : nullptr, uvRect, instances_, blend,
                         lit, sortingOrder, Node().Position());
}

}  // namespace plk
