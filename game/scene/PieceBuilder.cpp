#include "game/scene/PieceBuilder.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <span>
#include <string>
#include <vector>

#include "game/player/InitTouch.h"
#include "game/player/PieceExplosion.h"
#include "game/player/Player.h"
#include "game/player/PlayerParent.h"
#include "game/player/PlayerSkins.h"
#include "game/player/Player_Trail.h"
#include "game/scene/CameraBuilder.h"
#include "game/scene/CourseBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/TouchInput.h"

namespace plk {
namespace {

// PlayerSkins indexes its templates by the shop's shape values, which the generated shapes follow.
static_assert(kPieceShapeCount == PlayerSkins::kSkinCount);
static_assert(static_cast<int>(PieceShape::Kite) ==
              static_cast<int>(PlayerSkins::EquipedSkin::Kite));

// The shapes' outlines fit a unit square; at 0.6 units the piece is an eighth of the view's width:
// plainly visible, and narrower than the 0.8 gap between walls so a late hop can fall through.
constexpr float kPieceScale = 0.6f;
// The mass that makes a tap's impulses (20 up, 5 right) carry the piece one wall spacing (2 units):
// measured headless, a tap from a wall top lands the piece about 2 units to the right after rising
// about 3.8 units, which keeps it inside the 10-unit-high view.
constexpr float kPieceMass = 1.65f;
// The landing rays start a third of the piece's width either side of its centre: a piece resting
// on a top with its centre over the edge still clings, one striking a wall's side does not.
constexpr float kRayOffset = 0.22f;
// The outer perfect rays stand so far out that all three find the perfect zone only while the
// centre is within the perfect band of the zone's middle.
constexpr float kPerfectRayOffset = kPerfectZoneHalfWidth - kPerfectBand;

// The trail: one soft streak through points left along the flight, about every 0.04 units, each
// living 0.4 s, so a hop leaves a tapering streak of its last 0.4 s that shows its arc. It starts
// almost as wide as the piece and thins to a fifth of that as it fades out. Its colour is the
// piece's as the light shows the piece's face, so it reads as the piece's own wake, not as a
// brighter glow. 100 points hold a flight of up to 10 units a second (24 x 10 x 0.4); a faster
// one only shows a shorter streak.
constexpr float kTrailPerUnit = 24.0f;
constexpr float kTrailLifetime = 0.4f;
constexpr int kTrailMax = 100;
constexpr float kTrailWidth = 0.9f * kPieceScale;
constexpr float kTrailEndWidth = 0.1f;
// Behind the piece (the camera looks along +z), so the streak's head passes under it.
constexpr float kTrailBehind = 1.5f * MeshFactory::kPieceDepth;
constexpr glm::vec4 kTrailColor{kFrontShade * kPieceColor.x, kFrontShade* kPieceColor.y,
                                kFrontShade* kPieceColor.z, 1.0f};
constexpr glm::vec4 kTrailBirth{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kTrailDeath{1.0f, 1.0f, 1.0f, 0.0f};

// The explosion: shards of the piece's colour flung out and tumbling as they fall and shrink
// away, over a white-hot flash that swells and fades within a third of a second; all over well
// within the second it shows after the piece's death.
constexpr float kExplosionShown = 1.0f;
constexpr int kShardCount = 22;
constexpr FloatRange kShardSpeed{3.0f, 7.0f};
constexpr FloatRange kShardLifetime{0.5f, 0.9f};
constexpr FloatRange kShardSize{0.16f, 0.34f};
constexpr FloatRange kShardSpin{-720.0f, 720.0f};
constexpr float kShardGravity = 0.8f;
constexpr float kFlashLifetime = 0.3f;
constexpr float kFlashSize = 2.4f;
constexpr glm::vec4 kFlashColor{1.0f, 0.95f, 0.75f, 1.0f};
constexpr glm::vec4 kFlashDeath{1.0f, 0.7f, 0.3f, 0.0f};

// A shard: a thin splinter, wider at one end.
std::shared_ptr<const Mesh> ShardMesh() {
  static const std::shared_ptr<const Mesh> mesh = [] {
    const glm::vec2 outline[] = {{-0.5f, -0.3f}, {0.5f, -0.1f}, {0.1f, 0.5f}};
    return MeshFactory::Extrude(outline, 0.25f);
  }();
  return mesh;
}

// A soft round glow, white at its heart and clear at its rim: the flame's sparks and the flash.
const std::shared_ptr<const Sprite>& GlowSprite() {
  static const std::shared_ptr<const Sprite> sprite = [] {
    constexpr int kSize = 32;
    auto texture = std::make_shared<Texture>(
        kSize, kSize,
        [](uint8_t* pixels, int w, int h) {
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const glm::vec2 d = (glm::vec2(x, y) + 0.5f) / glm::vec2(w, h) * 2.0f - 1.0f;
              const float t = std::max(0.0f, 1.0f - glm::length(d));
              uint8_t* p = pixels + 4 * (y * w + x);
              p[0] = p[1] = p[2] = 255;
              p[3] = static_cast<uint8_t>(255.0f * t * t + 0.5f);
            }
        },
        false);
    return std::make_shared<const Sprite>(Sprite{.name = "Glow", .texture = std::move(texture)});
  }();
  return sprite;
}

// A source for sounds played one shot at a time, silent until asked.
void AddOneShotSource(SceneNode& node) {
  auto* source = node.AddComponent<AudioSource>();
  source->SetPlayOnLoad(false);
  source->SetLoop(false);
}

Template ExplosionTemplate() {
  return Template{"Explosion", [](SceneNode& root) {
                    auto* ps = root.AddComponent<ParticleSystem>();
                    ps->looping = false;
                    ps->duration = kShardLifetime.max;
                    ps->rateOverTime = 0.0f;
                    ps->bursts = {{0.0f, kShardCount}};
                    ps->maxParticles = kShardCount;
                    ps->startSpeed = kShardSpeed;
                    ps->startLifetime = kShardLifetime;
                    ps->startSize = kShardSize;
                    ps->startRotation = {0.0f, 360.0f};
                    ps->angularVelocity = kShardSpin;
                    ps->startColor = kPieceColor;
                    ps->sizeAtDeath = 0.0f;
                    ps->gravityModifier = kShardGravity;
                    ps->shape = EmitShape::Circle;
                    ps->radius = 0.15f;
                    ps->simulationSpace = SimulationSpace::World;
                    ps->mesh = ShardMesh();
                    ps->blend = BlendMode::Opaque;
                    ps->lit = true;
                    root.AddComponent<PieceExplosion>()->lifetime = kExplosionShown;

                    SceneNode* flash = root.GetScene().CreateNode("Flash", &root);
                    // In front of the shards and the course, toward the camera.
                    flash->SetLocalPosition({0.0f, 0.0f, -0.6f});
                    auto* glow = flash->AddComponent<ParticleSystem>();
                    glow->looping = false;
                    glow->duration = kFlashLifetime;
                    glow->rateOverTime = 0.0f;
                    glow->bursts = {{0.0f, 1}};
                    glow->maxParticles = 1;
                    glow->startSpeed = {0.0f, 0.0f};
                    glow->startLifetime = {kFlashLifetime, kFlashLifetime};
                    glow->startSize = {kFlashSize, kFlashSize};
                    glow->sizeAtBirth = 0.5f;
                    glow->sizeAtDeath = 1.6f;
                    glow->startColor = kFlashColor;
                    glow->colorAtDeath = kFlashDeath;
                    glow->shape = EmitShape::Point;
                    glow->simulationSpace = SimulationSpace::World;
                    glow->sprite = GlowSprite();
                    glow->blend = BlendMode::Additive;
                  }};
}

void AddTrail(SceneNode& piece) {
  SceneNode* trail = piece.GetScene().CreateNode("Trail", &piece);
  // Its copies are left behind the piece, never in its depth, so they cannot fight it for pixels.
  trail->SetLocalPosition({0.0f, 0.0f, kTrailBehind});
  auto* ps = trail->AddComponent<ParticleSystem>();
  ps->rateOverTime = 0.0f;
  ps->rateOverDistance = kTrailPerUnit;
  ps->startSpeed = {0.0f, 0.0f};
  ps->startLifetime = {kTrailLifetime, kTrailLifetime};
  ps->startSize = {kTrailWidth, kTrailWidth};
  ps->startColor = kTrailColor;
  ps->colorAtBirth = kTrailBirth;
  ps->colorAtDeath = kTrailDeath;
  ps->sizeAtDeath = kTrailEndWidth / kTrailWidth;
  ps->maxParticles = kTrailMax;
  ps->shape = EmitShape::Point;
  ps->simulationSpace = SimulationSpace::World;
  ps->ribbon = true;
  trail->AddComponent<Player_Trail>();
}

// The burst's flame: puffs of fire streaming off the piece while it smashes through the course,
// so a burst run reads at a glance. Born round the piece's middle, they are left behind as it
// drives on (10 units a second), rise a little and shrink away within a third of a second: a
// tongue of fire about two units long behind the piece, never over the course ahead. Two layers:
// an orange body cooling to red, blended over the sky so it keeps its colour on a light theme, and
// a glowing yellow-hot core of added light, brightest where it crowds next to the piece. At most
// 72 puffs, each under a fifth of the view's width, keeps the blended pixels a few full screens'
// worth for the burst's few seconds.
struct FlameLayer {
  float rate;  // per second
  int max;
  FloatRange lifetime;
  FloatRange size;
  glm::vec4 birth;
  glm::vec4 death;
  BlendMode blend;
};
constexpr FlameLayer kFlameBody{120.0f,
                                40,
                                {0.18f, 0.34f},
                                {0.6f, 0.95f},
                                {1.0f, 0.45f, 0.08f, 0.85f},
                                {0.75f, 0.1f, 0.03f, 0.0f},
                                BlendMode::Alpha};
constexpr FlameLayer kFlameCore{120.0f,
                                32,
                                {0.08f, 0.2f},
                                {0.45f, 0.7f},
                                {1.0f, 0.85f, 0.45f, 0.9f},
                                {1.0f, 0.4f, 0.1f, 0.0f},
                                BlendMode::Additive};
constexpr FloatRange kFlameSpeed{0.2f, 0.9f};
constexpr float kFlameRise = -0.25f;  // gravity's share, upward: hot air
constexpr float kFlameEndSize = 0.4f;

void SetUpFlame(ParticleSystem& ps, const FlameLayer& layer) {
  ps.rateOverTime = layer.rate;
  ps.maxParticles = layer.max;
  ps.startLifetime = layer.lifetime;
  ps.startSpeed = kFlameSpeed;
  ps.startSize = layer.size;
  ps.startColor = layer.birth;
  ps.colorAtDeath = layer.death;
  ps.sizeAtDeath = kFlameEndSize;
  ps.gravityModifier = kFlameRise;
  ps.shape = EmitShape::Sphere;
  ps.radius = 0.2f;
  ps.simulationSpace = SimulationSpace::World;
  ps.sprite = GlowSprite();
  ps.blend = layer.blend;
}

SceneNode& AddBurstFlame(SceneNode& piece) {
  SceneNode* flame = piece.GetScene().CreateNode("Burst Flame", &piece);
  auto* core = flame->AddComponent<ParticleSystem>();
  SetUpFlame(*core, kFlameCore);
  core->sortingOrder = 1;  // over the body
  SceneNode* body = piece.GetScene().CreateNode("Burst Flame Body", flame);
  SetUpFlame(*body->AddComponent<ParticleSystem>(), kFlameBody);
  // Shown only while a burst lasts.
  flame->SetActive(false);
  return *flame;
}

// The piece's collider corners: its hull's outline on both faces, made once per shape.
std::span<const glm::vec3> PieceCorners(PieceShape shape) {
  static const std::array<std::vector<glm::vec3>, kPieceShapeCount> corners = [] {
    std::array<std::vector<glm::vec3>, kPieceShapeCount> made;
    const float halfDepth = MeshFactory::kPieceDepth * 0.5f;
    for (int i = 0; i < kPieceShapeCount; ++i)
      for (const glm::vec2& p : PieceHull(static_cast<PieceShape>(i))) {
        made[static_cast<size_t>(i)].emplace_back(p, -halfDepth);
        made[static_cast<size_t>(i)].emplace_back(p, halfDepth);
      }
    return made;
  }();
  return corners[static_cast<size_t>(shape)];
}

}  // namespace

Template PieceTemplate(PieceShape shape, const SoundBank& sounds) {
  const AudioClip* tap = sounds.Find("tap");
  return Template{
      PieceShapeName(shape), [shape, tap](SceneNode& root) {
        const std::shared_ptr<const Mesh> mesh = MeshFactory::Piece(shape);
        root.SetLayer(kPieceLayer);
        root.SetLocalScale(glm::vec3(kPieceScale));
        // The trail is the piece's first child: it shows while the piece flies, not while it
        // clings.
        AddTrail(root);
        root.AddComponent<MeshRenderer>(mesh, Material{.color = kPieceColor});

        root.AddComponent<ConvexCollider>(PieceCorners(shape));
        auto* body = root.AddComponent<Body>(kPieceMass);
        body->SetCollisionDetection(Body::Detection::ContinuousDynamic);
        // A flat shape stays face-on to the camera and in the course plane.
        body->SetConstraints(Body::FreezePositionZ | Body::FreezeRotationX | Body::FreezeRotationY);

        // The hit and death sounds play from the piece; its source is made with it, not at the
        // first hit of a run.
        AddOneShotSource(root);
        auto* player = root.AddComponent<Player>();
        player->playerTapSound = tap;
        player->layer = LayerBit(kCourseLayer);
        player->layer2 = LayerBit(kPerfectZoneLayer);
        player->offsetLeft = {-kRayOffset, 0.0f, 0.0f};
        player->offsetRight = {kRayOffset, 0.0f, 0.0f};
        player->offsetPerfectLeft = {-kPerfectRayOffset, 0.0f, 0.0f};
        player->offsetPerfectRight = {kPerfectRayOffset, 0.0f, 0.0f};
        player->explosionEffect = ExplosionTemplate();
        player->burstModeEffect = &AddBurstFlame(root);
      }};
}

PieceRefs BuildPieces(Scene& scene, const SoundBank& sounds) {
  PieceRefs refs;
  SceneNode* pp = scene.CreateNode("Player Parent");
  pp->AddComponent<PlayerParent>();
  // The source the piece plays its taps from, made here so that the run's first piece adds nothing.
  AddOneShotSource(*pp);
  // Each life's piece is carried as its child: its place in the list is made here too.
  pp->ReserveChildren(pp->Children().size() + 1);
  refs.playerParent = pp;

  SceneNode* skinsNode = scene.CreateNode("Player Skins");
  auto* skins = skinsNode->AddComponent<PlayerSkins>();
  for (int i = 0; i < PlayerSkins::kSkinCount; ++i)
    skins->players[static_cast<size_t>(i)] = PieceTemplate(static_cast<PieceShape>(i), sounds);
  refs.skins = skins;

  SceneNode* touchNode = scene.CreateNode("Touch Input");
  auto* touch = touchNode->AddComponent<TouchInput>();
  // A press on a menu or panel control is that control's, never also a throw.
  touch->countPressesOnControls = false;
  touchNode->AddComponent<InitTouch>();
  refs.touch = touch;
  return refs;
}

}  // namespace plk
