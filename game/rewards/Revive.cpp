#include "game/rewards/Revive.h"

#include <algorithm>

#include "game/camera/CameraEnd.h"
#include "game/camera/CameraFarEnd.h"
#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "game/player/PlayerSkins.h"
#include "game/rewards/ReviveTimer.h"
#include "game/run/GameManager.h"
#include "game/run/IntText.h"
#include "game/run/OfferTicking.h"
#include "game/run/OneShotSource.h"
#include "game/services/AD_Controller.h"
#include "game/services/ServiceEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

constexpr glm::vec3 kPulseScale{0.8f, 0.8f, 0.8f};
constexpr float kPulseTime = 0.6f;
constexpr float kCountDownVolume = 0.6f;
// After the countdown the time scale closes this fraction of its gap to 1 per second of real
// time (per frame: real frame time / 0.3).
constexpr float kEaseTime = 0.3f;

}  // namespace

void Revive::FrameRevivedPiece(float pieceX) {
  Scene& scene = GetScene();
  CameraEnd* nearMarker = scene.FindObjectOfType<CameraEnd>();
  CameraFarEnd* farMarker = scene.FindObjectOfType<CameraFarEnd>();
  Camera* cam = Camera::Main(scene);
  if (!nearMarker || !farMarker || !cam || pieceX <= nearMarker->Node().Position().x) return;
  SceneNode& view = cam->Node();
  Tweens().KillTarget(view);
  glm::vec3 at = view.Position();
  at.x = farMarker->Node().Position().x;
  view.SetPosition(at);
  nearMarker->Settle();
  farMarker->Settle();
}

void Revive::Created() {
  Scene& scene = GetScene();
  scene.Instances().Set(this);
  scene.Instances().Set<ReviveGate>(this);
  scene.Events().Subscribe(*this, &Revive::OnReviveRewarded);
}

void Revive::Started() {
  Scene& scene = GetScene();
  // The count-down's sound source is made now rather than at the first offer, in play.
  OneShotSource(Node());
  _rT = scene.FindObjectOfType<ReviveTimer>();
  _pS = scene.FindObjectOfType<PlayerSkins>();
  if (TextLabel* label = countDownText.Get()) label->Node().SetActive(false);
  if (SceneNode* panel = revivePanel.Get()) {
    initScale = panel->LocalScale();
    panel->SetActive(false);
  }
}

bool Revive::RunStarted() const {
  const GameManager* gm = GameManager::Instance(GetScene());
  return gm && gm->gameState != GameManager::GameState::NotStarted;
}

void Revive::EveryFrame() {
  Scene& scene = GetScene();
  scene.Instances().Set(this);
  scene.Instances().Set<ReviveGate>(this);
  // Any video holds the game still, not only a revive video: the earn-double offer's time must
  // not run on under its own video.
  const AD_Controller* ad = AD_Controller::Instance(scene);
  if (!ad || ad->VideoAdPlaying() || !RunStarted()) return;
  TickingSound();
  if (startTimer) {
    CountDown();
    return;
  }
  // The first run's how-to-play pause holds for as long as its panel shows, whichever of the
  // two components runs first in a frame.
  const GameManager* gm = GameManager::Instance(scene);
  if (gm && gm->howToPlayPanel && gm->howToPlayPanel->ActiveInScene()) return;
  const float t = std::clamp(Clock().UnscaledDeltaTime() / kEaseTime, 0.0f, 1.0f);
  const float scale = Clock().TimeScale();
  Clock().SetTimeScale(scale + (1.0f - scale) * t);
}

void Revive::TickingSound() {
  AudioSource* ticking = reviveTickingSound.Get();
  const SceneNode* panel = revivePanel.Get();
  if (!ticking || !panel) return;
  const GameManager* gm = GameManager::Instance(GetScene());
  OfferTicking(*ticking, *panel, gm ? gm->earn2xDisplay.Get() : nullptr, tickingStarted);
}

void Revive::CountDown() {
  timeSincePaused += Clock().UnscaledDeltaTime();
  if (TextLabel* label = countDownText.Get()) {
    label->Node().SetActive(true);
    const IntText digit(static_cast<int>(timeToUnpauseAfterRevive - timeSincePaused));
    label->SetText(digit.View());
    // Digits have no case: a plain comparison is the case-blind one.
    if (label->Text() != prevText && countDownAudio)
      OneShotSource(Node()).PlayOneShot(countDownAudio, kCountDownVolume);
    prevText = label->Text();
  }
  if (timeSincePaused >= timeToUnpauseAfterRevive) {
    startTimer = false;
    if (TextLabel* label = countDownText.Get()) label->Node().SetActive(false);
  }
}

bool Revive::CanRevive() const {
  const AD_Controller* ad = AD_Controller::Instance(GetScene());
  if (!ad || playerRevived) return false;
  if (!RunStarted()) return true;
  return ad->ReviveAdAvailable();
}

bool Revive::OfferRevive() {
  SceneNode* panel = revivePanel.Get();
  if (!panel) return false;
  panel->SetActive(true);
  StartResizeTween();
  return true;
}

bool Revive::HoldsTaps() const {
  return playerRevived && timeSincePaused < timeToUnpauseAfterRevive;
}

void Revive::StartResizeTween() {
  SceneNode* panel = revivePanel.Get();
  if (!panel || !panel->ActiveInScene()) return;
  Handle<Revive> self = this;
  Tweens().Scale(*panel, kPulseScale,
                 {.duration = kPulseTime, .onComplete = Bind<&Revive::ResizeRevivePanel>(self)});
}

void Revive::ResizeRevivePanel() {
  SceneNode* panel = revivePanel.Get();
  if (!panel) return;
  Handle<Revive> self = this;
  Tweens().Scale(*panel, initScale,
                 {.duration = kPulseTime, .onComplete = Bind<&Revive::StartResizeTween>(self)});
}

void Revive::DisableRevivePanel() {
  if (!RunStarted()) return;
  SetActive(revivePanel, false);
  if (GameManager* gm = GameManager::Instance(GetScene())) gm->GameOver();
}

void Revive::OnReviveRewarded(const ReviveRewarded&) { RevivePlayer(); }

void Revive::RevivePlayer() {
  Scene& scene = GetScene();
  const GameManager* gm = GameManager::Instance(scene);
  if (!gm || !AD_Controller::Instance(scene)) return;
  // Once per run, and only for a piece that died in it: a video that ends after the run is over
  // (or after the revive was used) brings nothing back.
  if (gm->gameState != GameManager::GameState::Started || playerRevived) return;
  _rT = scene.FindObjectOfType<ReviveTimer>();
  if (ReviveTimer* timer = _rT.Get()) timer->StartTimer();
  Clock().SetTimeScale(0.0f);
  DoRevive();
}

void Revive::DoRevive() {
  if (!RunStarted()) return;
  SetActive(revivePanel, false);
  if (ReviveTimer* timer = _rT.Get()) SetActive(timer->CloseRevivePanelButton, false);
  WallSpawner* pool = WallSpawner::Instance(GetScene());
  PlayerSkins* skins = _pS.Get();
  if (pool && skins && pool->nextToFront) {
    Wall& fourth = *pool->nextToFront;
    const glm::vec3 at = fourth.Node().Position() + playerInstantiateOffset;
    skins->InstantiateEquipedItem(at);
    FrameRevivedPiece(at.x);
    pool->ResetAllWalls();
    // The wall under the new piece carries no spike; the next one may instead.
    if (fourth.wallSpikeAllowed) {
      fourth.DestroyWallSpike();
      fourth.wallSpikeAllowed = false;
      fourth.ResetWall();
      if (Wall* fifth = pool->secondLastVisibleWall.Get()) fifth->wallSpikeAllowed = true;
    }
    Clock().SetTimeScale(0.0f);
    startTimer = true;
  }
  playerRevived = true;
}

}  // namespace plk
