/*
 * Drives the thrown piece through a life: a tap throws it, landing on a wall fixes it there, and a
 * deadly touch or leaving the view ends it. While it rides a wall, its parent node hangs under the
 * struck wall part, so a parent that itself has a parent is the sign of riding that the throw and
 * the display both test. Frame steps damp the flight and hold it in the z = 0 plane, physics steps
 * drive the burst, and contact callbacks attach, score and free. Nearly all of this waits until
 * the run has left its not-started state.
 */
#include "game/player/Player.h"

#include "game/camera/CameraEnd.h"
#include "game/camera/CameraFarEnd.h"
#include "game/camera/CameraShake.h"
#include "game/course/CourseEvents.h"
#include "game/course/RowBands.h"
#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "game/course/WallSpike.h"
#include "game/player/PerfectionTester.h"
#include "game/player/PlayerEvents.h"
#include "game/player/PlayerParent.h"
#include "game/player/PlayerSkins.h"
#include "game/player/ReviveGate.h"
#include "game/run/GameManager.h"
#include "game/run/PieceTag.h"
#include "game/run/RunEvents.h"
#include "game/services/AD_Controller.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/DampToward.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace plk {
namespace {

constexpr float kRiseMaxSpeed = 10.0f;     // speed limit of the rise damping
constexpr float kLeftwardMaxSpeed = 2.0f;  // speed limit of the leftward damping
constexpr float kCatchUpTime = 1.0f;       // the camera's jump to the far marker, seconds
constexpr float kBurstDecayTime = 1.0f;    // smoothing time of the burst-speed decay
constexpr float kTapVolume = 0.9f;
constexpr int kFirstSpikedLevel = 13;

const glm::vec3 kDown(0.0f, -1.0f, 0.0f);

// The run is under way (started or over); nothing moves before it, nor without a manager.
bool RunUnderWay(const GameManager* gm) {
  return gm && gm->gameState != GameManager::GameState::NotStarted;
}

}  // namespace

void Player::Created() {
  Node().SetTag(kPieceTag);
  SceneEvents& events = GetScene().Events();
  events.Subscribe(*this, &Player::OnWallRose);
  events.Subscribe(*this, &Player::OnHazardTouched);
  events.Subscribe(*this, &Player::OnBurstEasing);
  events.Subscribe(*this, &Player::OnLevelChanged);
  // PhysicsStep eases burstModeSpeed itself towards zero, so the starting value is kept here for
  // StartNewLife to restore.
  builtBurstModeSpeed_ = burstModeSpeed;
  if (explosionEffect) explosions_.emplace(GetScene(), explosionEffect, 1);
}

// A first enable merely claims Instance, because Started does the rest of the setup. A later
// enable means the same piece is handed out again, so its old life is wiped before the parent node
// is rebuilt around it.
void Player::Enabled() {
  GetScene().Instances().Set(this);
  if (HasStarted()) {
    StartNewLife();
    TakeOverPlayerParent();
  }
}

void Player::Disabled() {
  // Cleared only while this piece still holds the slot; another piece that has claimed it in the
  // meantime stays registered.
  if (Instance(GetScene()) == this) GetScene().Instances().Set<Player>(nullptr);
}

// Everything one life leaves behind must be reset here, since a kept piece is reused rather than
// rebuilt. The damping velocities matter too: left over, they would carry the last life's slowing
// into the first frames of the new one.
void Player::StartNewLife() {
  burstModeSpeed = builtBurstModeSpeed_;
  decreaseBurstModeSpeed = false;
  riseVelocity = glm::vec3(0.0f);
  leftwardVelocity = glm::vec3(0.0f);
  burstSpeedVelocity = 0.0f;
  playerColliding = false;
  sankWallSinceRise = 0;
  currentWall.Reset();
  prevLevel = 0;
  collidedNthTime = false;
  killed = false;
  explosion.Reset();
  pinnedPosition = glm::vec3(0.0f);
  if (Body* body = pieceBody.Get()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
}

// Move sinks a wall only while this count is 0 and then sets it to 1, so there is at most one sink
// until a wall rises again.
void Player::OnWallRose(const WallRose&) { sankWallSinceRise = 0; }

void Player::OnBurstEasing(const BurstEasing&) { decreaseBurstModeSpeed = true; }

void Player::OnHazardTouched(const HazardTouched& event) {
  if (event.node == &Node()) Kill();
}

void Player::OnLevelChanged(const LevelChanged& event) {
  if (Node().ActiveInScene() && RunUnderWay(GameManager::Instance(GetScene())))
    KeepSpikeOffCurrentWall(event.level);
}

// Acts on the change of level, not on the level itself. Going from 12 to 13 bars the spike from
// the wall struck last; on the next frame prevLevel is 13 too, so walls struck later at that level
// keep their own flag.
void Player::KeepSpikeOffCurrentWall(int level) {
  if (level >= kFirstSpikedLevel && level != prevLevel)
    if (Wall* wall = currentWall.Get()) wall->wallSpikeAllowed = false;
}

void Player::Started() {
  Scene& scene = GetScene();
  _cam = Camera::Main(scene);
  _camEnd = scene.FindObjectOfType<CameraEnd>();
  _camFarEnd = scene.FindObjectOfType<CameraFarEnd>();
  _reviveManager = ReviveGate::Instance(scene);
  pieceBody = Node().GetComponent<Body>();
  TakeOverPlayerParent();
  // TakeOverPlayerParent has just found or created this node, so it needs no null check. The tap
  // sound's source sits on it rather than on the piece, whose node Kill destroys or puts away.
  SceneNode* pp = playerParent.Get();
  AudioSource* source = pp->GetComponent<AudioSource>();
  if (!source) {
    source = pp->AddComponent<AudioSource>();
    source->SetPlayOnLoad(false);
    source->SetLoop(false);
    source->SetClip(nullptr);
  }
  tapSource = source;
}

void Player::TakeOverPlayerParent() {
  MakePlayerParent();
  // Read straight after MakePlayerParent has set the scale to 1, so this is (1, 1, 1), the scale
  // FreePlayerParent restores and StrikeWall divides.
  initScale = playerParent->LocalScale();
  Node().SetEulerAngles(initialRotation);
}

// Reuses the parent already held, then one marked in the scene, and creates one only when both are
// lacking. It is detached and placed on the piece, unrotated and at unit scale, before the piece
// goes under it, so the piece starts with no offset and no inherited stretch.
void Player::MakePlayerParent() {
  SceneNode* pp = playerParent.Get();
  if (!pp) {
    if (PlayerParent* marker = GetScene().FindObjectOfType<PlayerParent>()) pp = &marker->Node();
  }
  if (!pp) {
    pp = GetScene().CreateNode("Player Parent");
    pp->AddComponent<PlayerParent>();
  }
  playerParent = pp;
  pp->SetParent(nullptr, true);
  pp->SetPosition(Node().Position());
  pp->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  pp->SetLocalScale(glm::vec3(1.0f));
  Node().SetParent(pp, true);
}

void Player::FreePlayerParent() {
  SceneNode* pp = playerParent.Get();
  if (!pp) return;
  pp->SetParent(nullptr, true);
  // Landing divided this scale by the wall part's; without the reset the piece would fly on with
  // that correction still applied.
  pp->SetLocalScale(initScale);
}

void Player::Move() {
  if (const ReviveGate* revive = _reviveManager.Get(); revive && revive->HoldsTaps()) return;
  const GameManager* gm = GameManager::Instance(GetScene());
  Body* body = pieceBody.Get();
  if (!RunUnderWay(gm) || !body) return;

  // Stopping the body first makes each throw start from rest, so the same impulses give the same
  // arc whether the piece was falling fast or lying still.
  body->Sleep();
  body->SetVelocity(glm::vec3(0.0f));
  if (!Node().Parent()) MakePlayerParent();

  SceneNode* pp = playerParent.Get();
  if (pp && pp->Parent()) {
    FreePlayerParent();
    Wall* wall = currentWall.Get();
    if (wall && playerColliding && sankWallSinceRise == 0) {
      sankWallSinceRise = 1;
      // Stops whatever tween still runs on the wall, so that it cannot go on moving the wall
      // against MinimizeY.
      Tweens().KillTarget(wall->Node());
      wall->MinimizeY(true);
    }
  }

  if (resetRotationOnMove) body->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  body->AddForce(glm::vec3(0.0f, Yforce, 0.0f), Body::ForceMode::Impulse);
  body->AddForce(glm::vec3(Xforce, 0.0f, 0.0f), Body::ForceMode::Impulse);
  if (addTorque) {
    const SceneNode& n = Node();
    glm::vec3 axis;
    switch (torqueDirection) {
      case TorqueDirection::Right:
        axis = n.Right();
        break;
      case TorqueDirection::Left:
        axis = -n.Right();
        break;
      case TorqueDirection::Up:
        axis = n.Up();
        break;
      case TorqueDirection::Forward:
        axis = n.Forward();
        break;
      case TorqueDirection::Backward:
        axis = -n.Forward();
        break;
      case TorqueDirection::Down:
      default:
        axis = -n.Up();
        break;
    }
    body->AddTorque(axis * torqueMagnitude, Body::ForceMode::Impulse);
  }

  AudioSource* source = tapSource.Get();
  if (source && playerTapSound) {
    source->SetPitch(1.0f);
    source->SetPriority(AudioSource::kHighestPriority);
    source->PlayOneShot(playerTapSound, kTapVolume);
  }
}

void Player::EveryFrame() {
  // Claimed again each frame, so the slot returns to a running piece even if something else has
  // changed it.
  GetScene().Instances().Set(this);
  const GameManager* gm = GameManager::Instance(GetScene());
  const bool burst = gm && gm->BurstModeEnabled();
  const int level = gm ? gm->GetLevel() : 0;

  if (RunUnderWay(gm)) {
    if (Body* body = pieceBody.Get()) {
      const float dt = Clock().DeltaTime();
      const glm::vec3 zero(0.0f);
      glm::vec3 v = body->Velocity();
      // The whole velocity is damped while rising, sideways motion included, and falling is left
      // alone. The velocity is read again before the leftward test, so a piece moving at (-3, 4,
      // 0) can be damped twice in one frame, the second time from the already reduced value.
      if (v.y > 0.0f)
        body->SetVelocity(DampToward(v, zero, riseVelocity, timeToStopPlayer, dt, kRiseMaxSpeed));
      v = body->Velocity();
      if (v.x < 0.0f)
        body->SetVelocity(
            DampToward(v, zero, leftwardVelocity, timeToStopPlayer, dt, kLeftwardMaxSpeed));
      // Outside a burst the continuous mode keeps a fast piece from passing through a thin
      // collider between two steps.
      body->SetCollisionDetection(burst ? Body::Detection::Discrete
                                        : Body::Detection::ContinuousDynamic);
      const glm::vec3 p = Node().Position();
      pinnedPosition = glm::vec3(p.x, p.y, 0.0f);
      // Written only when off the plane: an unchanged pose must not count as a move by code.
      if (p.z != 0.0f) Node().SetPosition(pinnedPosition);
      if (forceResetRotation) {
        const glm::vec3 e = Node().LocalEulerAngles();
        if (e.x != 0.0f || e.y != 0.0f) Node().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, e.z));
      }
    }
    CatchUpCamera();
    // Must run before prevLevel is updated, or the change of level would go unseen, and before
    // WallSpikeStep below, which reads the flag it clears.
    KeepSpikeOffCurrentWall(level);
    prevLevel = level;
  }

  SceneNode* firstChild = Node().Child(0);
  SceneNode* effect = burstModeEffect.Get();
  if (burst) {
    if (effect) effect->SetActive(true);
    if (firstChild) firstChild->SetActive(false);
  } else {
    const SceneNode* pp = playerParent.Get();
    // The first child shows only in free flight: it is hidden while the parent hangs under a wall,
    // and during a burst, when the effect takes its place.
    if (firstChild) firstChild->SetActive(!(pp && pp->Parent()));
    if (effect) effect->SetActive(false);
  }
  if (gm) WallSpikeStep(burst, level);
}

void Player::WallSpikeStep(bool burst, int level) {
  Wall* wall = currentWall.Get();
  if (!wall || level < kFirstSpikedLevel || !wall->wallSpikeAllowed) return;
  WallSpike* spike = wall->_wS.Get();
  if (!spike) return;
  if (burst)
    spike->DisableWallSpike();
  else
    spike->ResetWallSpike();
}

// Nothing happens until the piece's x exceeds the near marker's; the camera then glides to the x
// the far marker has at that moment. A burst skips it.
void Player::CatchUpCamera() {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (gm && gm->BurstModeEnabled()) return;
  const CameraEnd* nearMarker = _camEnd.Get();
  if (!nearMarker || Node().Position().x <= nearMarker->Node().Position().x) return;
  const CameraFarEnd* farMarker = _camFarEnd.Get();
  Camera* cam = _cam.Get();
  if (farMarker && cam)
    Tweens().MoveX(cam->Node(), farMarker->Node().Position().x, {.duration = kCatchUpTime});
}

void Player::PhysicsStep() {
  const GameManager* gm = GameManager::Instance(GetScene());
  Body* body = pieceBody.Get();
  if (!gm || !gm->BurstModeEnabled() || !body) return;
  const glm::vec3 v = body->Velocity();
  // Squared values spare a square root. Below the limit the full burst speed is added, not the
  // shortfall: with a limit of 20, a piece at rest goes to 20 and gets no more, while one at 19
  // along x goes to 39.
  if (v.x * v.x + v.y * v.y + v.z * v.z < burstModeSpeed * burstModeSpeed)
    body->AddForce(glm::vec3(burstModeSpeed, 0.0f, 0.0f), Body::ForceMode::VelocityChange);
  if (decreaseBurstModeSpeed)
    burstModeSpeed =
        DampToward(burstModeSpeed, 0.0f, burstSpeedVelocity, kBurstDecayTime, Scene::kFixedStep);
}

// The offset is added in world axes, so the rays keep their places under the piece however it has
// turned. Without a physics world it reports no hit.
bool Player::RayHits(const glm::vec3& offset, uint32_t mask, bool includeTriggers) const {
  const PhysicsWorld* world = GetScene().GetSystem<PhysicsWorld>();
  return world &&
         world->Raycast(Node().Position() + offset, kDown, downRayDistance, mask, includeTriggers)
             .has_value();
}

// One ray of the three is enough, so a landing half over an edge still counts; RaycastDownWards
// needs all three and also accepts triggers.
bool Player::LandingRayHits() const {
  return RayHits(offsetLeft, layer, false) || RayHits(offsetMid, layer, false) ||
         RayHits(offsetRight, layer, false);
}

bool Player::RaycastDownWards() const {
  return RayHits(offsetPerfectLeft, layer2, true) && RayHits(offsetMid, layer2, true) &&
         RayHits(offsetPerfectRight, layer2, true);
}

void Player::HitWall(Wall& wall) {
  // A wall counts once until its flag is cleared elsewhere: further contacts raise no event, fade
  // nothing and add no hit.
  if (wall.playerCollided) return;
  wall.playerCollided = true;
  GetScene().Events().Raise(WallStruck{.wall = &wall});
  if (PerfectionTester* zone = wall.Node().GetComponentInChildren<PerfectionTester>()) {
    SceneNode& marker = zone->Node();
    const TweenDesc fade{.duration = zone->timeToFade};
    if (SpriteRenderer* sprite = marker.GetComponent<SpriteRenderer>())
      Tweens().Fade(*sprite, 0.0f, fade);
    else if (MeshRenderer* mesh = marker.GetComponent<MeshRenderer>())
      Tweens().Fade(*mesh, 0.0f, fade);
  }
  GameManager* gm = GameManager::Instance(GetScene());
  if (!gm) return;
  // StrikeWall sets collidedNthTime after this call, so the life's first strike still sees false
  // here. That strike earns no hit if it is on the spawner's front wall, but does on another wall.
  if (collidedNthTime) {
    gm->IncreaseHits();
  } else {
    const WallSpawner* pool = WallSpawner::Instance(GetScene());
    if (!pool || pool->frontWall.Get() != &wall) gm->IncreaseHits();
  }
}

void Player::ContactBegin(const Contact& contact) {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (!RunUnderWay(gm) || !contact.node) return;
  SceneNode& struck = *contact.node;
  const bool burst = gm->BurstModeEnabled();
  // A tagged object that turns out not to belong to a wall ends the handling here, before the
  // deadly test. A real wall part goes on to it, so one contact can both score and kill.
  if (struck.CompareTag(_tag) && !StrikeWall(struck, burst)) return;
  if (burst) return;
  if (const RowBand* band = BandOfPart(struck); band && band->role == PartRole::Deadly) Kill();
}

bool Player::StrikeWall(SceneNode& struck, bool burst) {
  SceneNode* wallRoot = struck.Parent();
  Wall* struckWall = wallRoot ? wallRoot->GetComponent<Wall>() : nullptr;

  if (burst) {
    // A burst keeps the wall it began from and takes the struck one only when none is held. It
    // also leaves the piece unattached, so the next push can carry it on.
    if (!currentWall) currentWall = struckWall;
    if (!struckWall) return false;
    HitWall(*struckWall);
    if (Body* body = pieceBody.Get()) {
      body->Sleep();
      body->SetVelocity(glm::vec3(0.0f));
    }
    collidedNthTime = true;
    playerColliding = true;
    return true;
  }

  Body* body = Node().GetComponent<Body>();
  pieceBody = body;
  if (!body) return true;
  body->Sleep();
  body->SetVelocity(glm::vec3(0.0f));
  currentWall = struckWall;
  // The downward rays tell a landing from a knock against a side: without a hit the piece is
  // stopped but not attached, so it can drop.
  if (LandingRayHits()) {
    if (!Node().Parent()) MakePlayerParent();
    if (SceneNode* pp = playerParent.Get()) {
      pp->SetParent(&struck, true);
      // Dividing cancels the stretch inherited from the wall part: under a part scaled (2, 0.5, 1)
      // the parent gets (0.5, 2, 1), which multiplies back to 1 on each axis. A part with a zero
      // scale on an axis would break this.
      pp->SetLocalScale(initScale / struck.LocalScale());
    }
  }
  if (!struckWall) return false;
  HitWall(*struckWall);
  body->Sleep();
  body->SetVelocity(glm::vec3(0.0f));
  collidedNthTime = true;
  playerColliding = true;
  return true;
}

void Player::ContactEnd(const Contact&) {
  if (!RunUnderWay(GameManager::Instance(GetScene()))) return;
  playerColliding = false;
  if (Node().Parent()) FreePlayerParent();
}

void Player::LeftView() {
  if (RunUnderWay(GameManager::Instance(GetScene()))) Kill();
}

// The revive offer when one can be made, otherwise the end of the run.
void Player::HandOverRun(GameManager& gm) {
  Scene& scene = GetScene();
  ReviveGate* revive = ReviveGate::Instance(scene);
  // OfferRevive is tested last because it acts rather than merely asks; if it returns false, the
  // run still ends below.
  if (revive && AD_Controller::Instance(scene) && revive->CanRevive() && revive->OfferRevive())
    return;
  gm.GameOver();
}

void Player::Kill() {
  GameManager* gm = GameManager::Instance(GetScene());
  // A burst makes the piece immune, leaving the view included. The killed flag stops a second
  // death in the same life, which matters for a kept piece, as its component outlives the death
  // until StartNewLife clears the flag.
  if (!RunUnderWay(gm) || gm->BurstModeEnabled() || killed) return;
  if (Body* body = pieceBody.Get()) body->SetVelocity(glm::vec3(0.0f));
  if (explosions_) explosion = explosions_->Acquire(Node().Position());
  if (CameraShake* shake = CameraShake::OfMainCamera(GetScene()))
    shake->Shake(shake->deathAmplitude);
  HandOverRun(*gm);
  gm->PlayerDeathSound();
  killed = true;
  // Comes last because the steps above still use the node's position and this component's fields.
  // A piece with a keeper is put away for reuse; one without is destroyed.
  if (PlayerSkins* keeper = keptBy.Get())
    keeper->PutAwayPiece(Node());
  else
    GetScene().Destroy(&Node());
}

}  // namespace plk
