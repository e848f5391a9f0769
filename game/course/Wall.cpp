/*
 * Drives one wall: it rises and sinks without end, may carry a spike, and is recycled once the
 * rear marker has passed it. MaximizeY and MinimizeY each start one tween whose completion calls
 * the other. The spike is spawned once and then only switched: spikeCopy always names the node,
 * while spikeInstance is set only while the wall counts as armed. The level decides between spike
 * and perfect zone, and the zone's state is announced by event.
 */
#include "game/course/Wall.h"

#include "game/camera/CameraStart.h"
#include "game/course/CourseEvents.h"
#include "game/course/WallChild.h"
#include "game/course/WallSafeZone.h"
#include "game/course/WallSpawner.h"
#include "game/course/WallSpike.h"
#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"

namespace plk {
namespace {

// Walls above this level may carry a spike.
constexpr int kLastLevelWithoutSpikes = 12;
// Screen points (fractions of the screen height, below its bottom edge) of the wall's root at the
// bottom and at the top of its travel, and their depth in front of the camera.
constexpr float kMinScreenY = -0.7f;
constexpr float kMaxScreenY = -0.4f;
constexpr float kTravelDepth = 7.4f;

int CurrentLevel(const Scene& scene) {
  const GameManager* gm = GameManager::Instance(scene);
  return gm ? gm->GetLevel() : 0;
}

bool BurstMode(const Scene& scene) {
  const GameManager* gm = GameManager::Instance(scene);
  return gm && gm->BurstModeEnabled();
}

}  // namespace

void Wall::Created() {
  if (!wallSpike) return;
  SceneNode* spike = GetScene().Spawn(wallSpike, Node().Position() + wallSpikeInstantiateOffset,
                                      glm::quat(1, 0, 0, 0), &Node());
  spike->SetActive(false);
  spikeCopy = spike;
}

// Travel heights and leg time must be set before MaximizeY, which hands both to the first tween.
void Wall::Started() {
  _camStart = GetScene().FindObjectOfType<CameraStart>();
  ComputeTravel();
  RandomizeWallParameters();
  if (wallSpikeAllowed) {
    if (CurrentLevel(GetScene()) > kLastLevelWithoutSpikes) {
      InstantiateWallSpike();
      SwitchPerfectZone(false);
    } else {
      SwitchPerfectZone(true);
    }
  }
  MaximizeY();
}

void Wall::SwitchPerfectZone(bool on) {
  GetScene().Events().Raise(PerfectZoneSwitched{.wall = this, .on = on});
}

// On a screen 1000 high the two points lie at y -700 and -400. Without a main camera the heights
// keep their earlier values.
void Wall::ComputeTravel() {
  const Camera* cam = Camera::Main(GetScene());
  if (!cam) return;
  const float h = static_cast<float>(cam->ScreenSize().y);
  wallMinHeight = cam->ScreenToWorld({0.0f, kMinScreenY * h, kTravelDepth}).y;
  wallMaxHeight = cam->ScreenToWorld({0.0f, kMaxScreenY * h, kTravelDepth}).y;
}

void Wall::EveryFrame() {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;

  if (wallSpikeAllowed) {
    const int level = gm->GetLevel();
    // The two flags latch, so the event is not raised every frame. Level 12 still gets the perfect
    // zone; level 13 arms the spike.
    if (level > kLastLevelWithoutSpikes && !spikeMade) {
      InstantiateWallSpike();
      spikeMade = true;
      SwitchPerfectZone(false);
    } else if (level <= kLastLevelWithoutSpikes && !zoneRestored) {
      SwitchPerfectZone(true);
      zoneRestored = true;
    }
  } else if (spikeInstance) {
    DestroyWallSpike();
  }

  const CameraStart* rear = _camStart.Get();
  if (rear && rear->Node().Position().x > Node().Position().x + wallHalfSize.x + 1.0f) {
    if (WallSpawner* pool = WallSpawner::Instance(GetScene())) {
      pool->SendWallBack(this);
      // The leg under way keeps the duration it started with; the new time applies from the next
      // leg.
      RandomizeWallParameters();
      ResetWall();
    }
  }
}

void Wall::MaximizeY() {
  GetScene().Events().Raise(WallRose{.wall = this});
  // One tween is the whole leg: a sequence of one step, without a sequence's bookkeeping.
  Handle<Wall> self(this);
  // The callback holds a handle, so a completion that outlives the wall does nothing.
  legTween =
      Tweens().MoveY(Node(), wallMaxHeight, {.duration = timeToMoveWall, .onComplete = [self] {
                                               if (Wall* w = self.Get()) w->MinimizeY(false);
                                             }});
}

void Wall::MinimizeY(bool calledFromOutside) {
  // A call from outside interrupts a leg, which must be killed or two tweens would drive y and
  // each chain onward. From a completion there is nothing left to stop.
  if (calledFromOutside) Tweens().Kill(legTween);
  Handle<Wall> self(this);
  legTween =
      Tweens().MoveY(Node(), wallMinHeight, {.duration = timeToMoveWall, .onComplete = [self] {
                                               if (Wall* w = self.Get()) w->MaximizeY();
                                             }});
}

void Wall::RandomizeWallParameters() { timeToMoveWall = Rand().Range(minTime, maxTime); }

void Wall::ResetWall() {
  const bool burst = BurstMode(GetScene());
  if (SceneNode* zone = safeZone.Get()) {
    zone->SetActive(true);
    if (WallSafeZone* part = burst ? zone->GetComponent<WallSafeZone>() : nullptr) {
      part->SetDisabled(false);
      part->SetDestroyed(false);
    }
  }
  if (SceneNode* block = wallChild.Get()) {
    block->SetActive(true);
    if (WallChild* part = burst ? block->GetComponent<WallChild>() : nullptr) {
      part->SetDisabled(false);
      part->SetDestroyed(false);
    }
  }
  // The zone comes back unless spikes are allowed and the level is 13 or more.
  SwitchPerfectZone(!(wallSpikeAllowed && CurrentLevel(GetScene()) > kLastLevelWithoutSpikes));
  playerCollided = false;
}

void Wall::InstantiateWallSpike() {
  SceneNode* spike = spikeCopy.Get();
  // An armed wall returns here, so repeated calls neither move the spike nor restart it.
  if (!spike || spikeInstance) return;
  spike->SetPosition(Node().Position() + wallSpikeInstantiateOffset);
  spike->SetRotation(glm::quat(1, 0, 0, 0));
  spike->SetActive(true);
  spikeInstance = spike;
  _wS = spike->GetComponent<WallSpike>();
  if (WallSpike* ws = _wS.Get()) ws->ResetWallSpike();
}

// Activating all of the wall's children also wakes the parked spike; this parks it again unless
// the wall is armed.
void Wall::HideSpikeUnlessArmed() {
  if (SceneNode* spike = spikeCopy.Get(); spike && !spikeInstance) spike->SetActive(false);
}

// Hides the spike but leaves spikeInstance set, so InstantiateWallSpike will not bring it back.
// DestroyWallSpike clears it, which allows arming again.
void Wall::DisableWallSpike() {
  SceneNode* spike = spikeInstance.Get();
  if (!spike) return;
  _wS.Reset();
  spike->SetActive(false);
}

void Wall::DestroyWallSpike() {
  SceneNode* spike = spikeInstance.Get();
  if (!spike) return;
  _wS.Reset();
  spikeInstance.Reset();
  // Looked up on the node because _wS is already cleared, here or by an earlier DisableWallSpike.
  if (WallSpike* ws = spike->GetComponent<WallSpike>()) ws->StopFading();
  spike->SetActive(false);
}

}  // namespace plk
