#include "game/course/Wall.h"

#include "game/camera/CameraStart.h"
#include "game/course/WallChild.h"
#include "game/course/WallSafeZone.h"
#include "game/course/WallSpawner.h"
#include "game/course/WallSpike.h"
#include "game/player/PerfectionTester.h"
#include "game/player/Player.h"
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

int CurrentLevel() {
  const GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->GetLevel() : 0;
}

bool BurstMode() {
  const GameManager* gm = GameManager::Instance.Get();
  return gm && gm->BurstModeEnabled();
}

}  // namespace

void Wall::Started() {
  _camStart = GetScene().FindObjectOfType<CameraStart>();
  ComputeTravel();
  RandomizeWallParameters();
  if (wallSpikeAllowed) {
    if (CurrentLevel() > kLastLevelWithoutSpikes) {
      InstantiateWallSpike();
      if (PerfectionTester* zone = Tester()) zone->DisablePerfectionTester();
    } else if (PerfectionTester* zone = Tester()) {
      zone->ResetPerfectionTester();
    }
  }
  MaximizeY();
}

PerfectionTester* Wall::Tester() const { return Node().GetComponentInChildren<PerfectionTester>(); }

void Wall::ComputeTravel() {
  const Camera* cam = Camera::Main(GetScene());
  if (!cam) return;
  const float h = static_cast<float>(cam->ScreenSize().y);
  wallMinHeight = cam->ScreenToWorld({0.0f, kMinScreenY * h, kTravelDepth}).y;
  wallMaxHeight = cam->ScreenToWorld({0.0f, kMaxScreenY * h, kTravelDepth}).y;
}

void Wall::EveryFrame() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;

  if (wallSpikeAllowed) {
    const int level = gm->GetLevel();
    if (level > kLastLevelWithoutSpikes && !exec) {
      InstantiateWallSpike();
      exec = true;
      if (PerfectionTester* zone = Tester()) zone->DisablePerfectionTester();
    } else if (level <= kLastLevelWithoutSpikes && !exec2) {
      if (PerfectionTester* zone = Tester()) zone->ResetPerfectionTester();
      exec2 = true;
    }
  } else if (wsG) {
    DestroyWallSpike();
  }

  const CameraStart* rear = _camStart.Get();
  if (rear && rear->Node().Position().x > Node().Position().x + wallHalfSize.x + 1.0f) {
    if (WallSpawner* pool = WallSpawner::Instance.Get()) {
      pool->SendWallBack(this);
      RandomizeWallParameters();
      ResetWall();
    }
  }
}

void Wall::MaximizeY() {
  if (Player* player = Player::Instance.Get()) player->temp = 0;
  // One tween is the whole leg: a sequence of one step, without a sequence's bookkeeping.
  Handle<Wall> self(this);
  sq = Tweens().MoveY(Node(), wallMaxHeight, {.duration = timeToMoveWall, .onComplete = [self] {
                                                if (Wall* w = self.Get()) w->MinimizeY(false);
                                              }});
}

void Wall::MinimizeY(bool calledFromOutside) {
  if (calledFromOutside) Tweens().Kill(sq);
  Handle<Wall> self(this);
  sq = Tweens().MoveY(Node(), wallMinHeight, {.duration = timeToMoveWall, .onComplete = [self] {
                                                if (Wall* w = self.Get()) w->MaximizeY();
                                              }});
}

void Wall::RandomizeWallParameters() { timeToMoveWall = Rand().Range(minTime, maxTime); }

void Wall::ResetWall() {
  const bool burst = BurstMode();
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
  if (PerfectionTester* zone = Tester()) {
    if (wallSpikeAllowed && CurrentLevel() > kLastLevelWithoutSpikes)
      zone->DisablePerfectionTester();
    else
      zone->ResetPerfectionTester();
  }
  playerCollided = false;
}

void Wall::InstantiateWallSpike() {
  if (!wallSpike || wsG) return;
  SceneNode* spike = GetScene().Spawn(wallSpike, Node().Position() + wallSpikeInstantiateOffset,
                                      glm::quat(1, 0, 0, 0), &Node());
  wsG = spike;
  _wS = spike->GetComponent<WallSpike>();
  if (WallSpike* ws = _wS.Get()) ws->ResetWallSpike();
}

void Wall::DisableWallSpike() {
  SceneNode* spike = wsG.Get();
  if (!spike) return;
  _wS.Reset();
  spike->SetActive(false);
}

void Wall::DestroyWallSpike() {
  SceneNode* spike = wsG.Get();
  if (!spike) return;
  _wS.Reset();
  GetScene().DestroyNow(spike);
}

}  // namespace plk
