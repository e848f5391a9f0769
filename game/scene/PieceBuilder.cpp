#include "game/scene/PieceBuilder.h"

#include <string>

#include "game/player/InitTouch.h"
#include "game/player/PieceExplosion.h"
#include "game/player/Player.h"
#include "game/player/PlayerParent.h"
#include "game/player/PlayerSkins.h"
#include "game/player/Player_Trail.h"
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

// The trail: fading copies of the shape left along the flight, one about every 0.07 units, each
// living 0.3 s, so a hop leaves a short streak that shows its arc.
constexpr float kTrailPerUnit = 14.0f;
constexpr float kTrailLifetime = 0.3f;
constexpr int kTrailMax = 40;
// One and a half of the piece's depths behind its centre (the camera looks along +z): a copy's
// front lies a whole depth behind the piece's back.
constexpr float kTrailBehind = 1.5f * MeshFactory::kPieceDepth;
constexpr glm::vec4 kTrailBirth{1.0f, 1.0f, 1.0f, 0.45f};
constexpr glm::vec4 kTrailDeath{1.0f, 1.0f, 1.0f, 0.0f};

// The explosion: a short burst of small cubes in the piece's colour, falling as they fade; it is
// over well within the second it shows after the piece's death.
constexpr float kExplosionShown = 1.0f;
constexpr int kExplosionCount = 24;
constexpr FloatRange kExplosionSpeed{2.0f, 5.0f};
constexpr FloatRange kExplosionLifetime{0.45f, 0.85f};
constexpr FloatRange kExplosionSize{0.07f, 0.16f};
constexpr float kExplosionGravity = 0.6f;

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
                    ps->duration = kExplosionLifetime.max;
                    ps->rateOverTime = 0.0f;
                    ps->bursts = {{0.0f, kExplosionCount}};
                    ps->maxParticles = kExplosionCount;
                    ps->startSpeed = kExplosionSpeed;
                    ps->startLifetime = kExplosionLifetime;
                    ps->startSize = kExplosionSize;
                    ps->startColor = kPieceColor;
                    ps->colorAtDeath = kTrailDeath;
                    ps->gravityModifier = kExplosionGravity;
                    ps->shape = EmitShape::Sphere;
                    ps->radius = 0.1f;
                    ps->simulationSpace = SimulationSpace::World;
                    ps->mesh = MeshFactory::UnitBox();
                    ps->lit = true;
                    root.AddComponent<PieceExplosion>()->lifetime = kExplosionShown;
                  }};
}

void AddTrail(SceneNode& piece, const std::shared_ptr<const Mesh>& mesh) {
  SceneNode* trail = piece.GetScene().CreateNode("Trail", &piece);
  // Its copies are left behind the piece, never in its depth, so they cannot fight it for pixels.
  trail->SetLocalPosition({0.0f, 0.0f, kTrailBehind});
  auto* ps = trail->AddComponent<ParticleSystem>();
  ps->rateOverTime = 0.0f;
  ps->rateOverDistance = kTrailPerUnit;
  ps->startSpeed = {0.0f, 0.0f};
  ps->startLifetime = {kTrailLifetime, kTrailLifetime};
  ps->startSize = {kPieceScale, kPieceScale};
  ps->startColor = kPieceColor;
  ps->colorAtBirth = kTrailBirth;
  ps->colorAtDeath = kTrailDeath;
  ps->sizeAtDeath = 0.5f;
  ps->maxParticles = kTrailMax;
  ps->shape = EmitShape::Point;
  ps->simulationSpace = SimulationSpace::World;
  ps->mesh = mesh;
  trail->AddComponent<Player_Trail>();
}

// The burst's flame: hot sparks streaming off the piece while it smashes through the course, so a
// burst run reads at a glance; orange-white against the piece's yellow, gone within a third of a
// second so they mark its path, not the course.
constexpr float kFlameRate = 90.0f;
constexpr int kFlameMax = 40;
constexpr FloatRange kFlameLifetime{0.2f, 0.35f};
constexpr FloatRange kFlameSpeed{0.5f, 1.5f};
constexpr FloatRange kFlameSize{0.06f, 0.14f};
constexpr glm::vec4 kFlameColor{1.0f, 0.55f, 0.15f, 1.0f};
constexpr glm::vec4 kFlameDeath{1.0f, 0.2f, 0.05f, 0.0f};

SceneNode& AddBurstFlame(SceneNode& piece) {
  SceneNode* flame = piece.GetScene().CreateNode("Burst Flame", &piece);
  auto* ps = flame->AddComponent<ParticleSystem>();
  ps->rateOverTime = kFlameRate;
  ps->maxParticles = kFlameMax;
  ps->startLifetime = kFlameLifetime;
  ps->startSpeed = kFlameSpeed;
  ps->startSize = kFlameSize;
  ps->startColor = kFlameColor;
  ps->colorAtDeath = kFlameDeath;
  ps->shape = EmitShape::Sphere;
  ps->radius = 0.4f;
  ps->simulationSpace = SimulationSpace::World;
  ps->mesh = MeshFactory::UnitBox();
  // Shown only while a burst lasts.
  flame->SetActive(false);
  return *flame;
}

}  // namespace

Template PieceTemplate(PieceShape shape, const SoundBank& sounds) {
  const AudioClip* tap = sounds.Find("tap");
  return Template{
      std::string(PieceShapeName(shape)), [shape, tap](SceneNode& root) {
        const std::shared_ptr<const Mesh> mesh = MeshFactory::Piece(shape);
        root.SetLayer(kPieceLayer);
        root.SetLocalScale(glm::vec3(kPieceScale));
        // The trail is the piece's first child: it shows while the piece flies, not while it
        // clings.
        AddTrail(root, mesh);
        root.AddComponent<MeshRenderer>(mesh, Material{.color = kPieceColor});

        std::vector<glm::vec3> hull;
        const float halfDepth = MeshFactory::kPieceDepth * 0.5f;
        for (const glm::vec2& p : PieceHull(shape)) {
          hull.emplace_back(p, -halfDepth);
          hull.emplace_back(p, halfDepth);
        }
        root.AddComponent<ConvexCollider>(std::move(hull));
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
