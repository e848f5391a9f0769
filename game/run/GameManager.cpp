#include "game/run/GameManager.h"

#include <cassert>
#include <utility>

#include "game/run/IntText.h"
#include "game/run/LevelChangeFade.h"
#include "game/run/OfferTicking.h"
#include "game/run/OneShotSource.h"
#include "game/run/RunEvents.h"
#include "game/services/AD_Controller.h"
#include "game/services/PlayServices.h"
#include "game/services/ServiceEvents.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/SaturatingMath.h"
#include "platform/ui/TextLabel.h"

namespace plk {

namespace {

constexpr float kHitVolume = 0.9f;
constexpr float kPerfectHitVolume = 0.67f;
constexpr float kDeathVolume = 0.9f;
constexpr int kBurstModePrice = 20;
// A burst drives the piece at full speed, then eases out while the lower collider rises.
constexpr float kBurstFullDriveTime = 5.0f;
constexpr float kBurstEaseOutTime = 3.0f;
// Shorter than the ease-out, so the collider reaches its top about two seconds before the burst
// ends.
constexpr float kBurstRaiseTime = 1.0f;
// An absolute scale, not a factor of initScale: an offer resting at 0.5 would grow to 0.8 instead
// of shrinking.
constexpr glm::vec3 kEarn2xPulseScale{0.8f, 0.8f, 0.8f};
constexpr float kEarn2xPulseTime = 0.6f;

}  // namespace

PrefsStore& GameManager::Store() const {
  PrefsStore* store = GetScene().GetSystem<PrefsStore>();
  assert(store && "the game scene always carries the progress store");
  return *store;
}

// --- Lifecycle -----------------------------------------------------------------------------------

void GameManager::Created() {
  GetScene().Instances().Set(this);
  PrefsStore& store = Store();
  // A bought burst that already got under way is not replayed.
  if (store.GetInt(burstModePlayed) == 1) store.SetInt(burstModeKey, 0);
  // Read after the reset above, so a burst already marked as played does not switch this load's
  // flag on.
  burstModeEnabled = store.GetInt(burstModeKey) == 1;
  // Subscribed here rather than in Started, so a piece announced between the two is not missed.
  GetScene().Events().Subscribe(*this, &GameManager::OnPieceSpawned);
  GetScene().Events().Subscribe(*this, &GameManager::OnEarn2xRewarded);
  burstRoutine = BurstRoutine();
}

void GameManager::OnPieceSpawned(const PieceSpawned& event) { piece = event.piece; }

void GameManager::Started() {
  PrefsStore& store = Store();
  // A how-to-play pause leaves the scale at 0, so each load begins by setting it back to normal
  // speed.
  Clock().SetTimeScale(1.0f);
  // The death sound's source is made now rather than at the first death, in play.
  OneShotSource(Node());

  RenderSystem* render = GetScene().GetSystem<RenderSystem>();
  // The reduced size is worked out once and kept; later loads skip this and read it back below. A
  // 1920 by 1080 display gives 1745 by 981, since the casts drop the fraction.
  if (store.GetInt(targetResolutionGot) == 0 && render) {
    const glm::ivec2 display = render->GetScreen().CurrentResolution();
    targetHeight = static_cast<int>(static_cast<double>(display.y) / 1.1);
    targetWidth = static_cast<int>(static_cast<double>(display.x) / 1.1);
    store.SetInt(targetResHeight, targetHeight);
    store.SetInt(targetResWidth, targetWidth);
    store.SetInt(targetResolutionGot, 1);
  }
  targetHeight = store.GetInt(targetResHeight);
  targetWidth = store.GetInt(targetResWidth);

  if (hitsText) {
    SceneNode& node = hitsText->Node();
    // Taken before any pop-up has moved or grown; DisableHitText uses this height and scale to
    // undo each animation.
    hitTextStartingPos = node.Position();
    hitsTextInitialSize = node.LocalScale();
    node.SetActive(false);
  }
  if (gameState == GameState::Started) diamondsAtTheStartOfGame = GetDiamonds();
  SetActive(gameOverPanel, false);
  SetActive(ratePanel, false);
  // Must come before RateGameManager below: with a stored threshold of 0, a count of 1 would
  // already pass it and the prompt would be due on the first load.
  if (store.GetInt(timesToShowGameRated) == 0)
    store.SetInt(timesToShowGameRated, timesAfterWhichToShowRateGame);
  if (earn2xDisplay) {
    earn2xDisplay->SetActive(false);
    initScale = earn2xDisplay->LocalScale();
  }
  DisableGiftReceivedPanel();
  rated = store.GetInt(gameRated) != 0;
  if (ratePanel && !rated && store.GetInt(willNotRateGame) == 0) RateGameManager();
  SetActive(burstModePurchasePanel, GetDiamonds() >= kBurstModePrice);
  if (store.GetInt(burstModeKey) == 1)
    EnableBurstModeColliders();
  else
    DisableBurstModeColliders();
  // Counted before the first EveryFrame, which recognises the first load by a total of exactly 1.
  store.SetInt(actualTimesGamePlayed, SaturatingAdd(store.GetInt(actualTimesGamePlayed), 1));
  SetActive(howToPlayPanel, false);
  ShowRunDiamonds();
  ShowRunHits();
}

void GameManager::EveryFrame() {
  GetScene().Instances().Set(this);
  PrefsStore& store = Store();
  if (RenderSystem* render = GetScene().GetSystem<RenderSystem>())
    render->GetScreen().RequestResolution(targetWidth, targetHeight, true);
  // The stored key decides, not the field: whatever else sets burstModeEnabled is overwritten here
  // on the next frame.
  burstModeEnabled = store.GetInt(burstModeKey) == 1;

  // Runs once per load, on the first frame that sees the run started. Taking the balance again
  // leaves menu gains and spending out of the run: 50 at this point and 62 later show as 12.
  if (gameState == GameState::Started && !runStartRecorded) {
    diamondsAtTheStartOfGame = GetDiamonds();
    if (store.GetInt(burstModeKey) == 1) {
      burstModeEnabled = true;
      // Does not switch the burst off at once: it launches BurstRoutine, whose waits keep the
      // burst on for 5 + 3 = 8 seconds.
      DisableBurstMode();
    }
    runStartRecorded = true;
    ShowRunDiamonds();
  }
  // Compared after the run-start step, so listeners hear of a change once and not on each frame.
  // The announced state begins as false, so a load that opens with a burst tells them on its first
  // frame.
  if (burstModeEnabled != burstModeAnnounced) {
    burstModeAnnounced = burstModeEnabled;
    GetScene().Events().Raise(BurstModeChanged{burstModeEnabled});
  }
  // Asking about ads every 30th frame is enough for the signs; at 60 frames a second that is twice
  // a second.
  if (Clock().FrameCount() % interval == 0) PlusSignsEnabler();
  // The menu hides its side panels at its own start-up, after this manager's: the prompt shows
  // on the load's first frame, before anything is drawn.
  if (ratePromptDue) {
    // Cleared even when the run has already begun, so the prompt is dropped for this load rather
    // than appearing later.
    ratePromptDue = false;
    if (gameState == GameState::NotStarted) SetActive(ratePanel, true);
  }

  if (gameState == GameState::Started) {
    if (howToPlayPanel) {
      const bool firstLoad = store.GetInt(actualTimesGamePlayed) == 1;
      // The panel opens before the check below, so time stops on the same frame. Once it has been
      // closed the scale is set to 1 a single time, and after that other components may change it
      // freely.
      if (firstLoad && !howToPlayShown) {
        howToPlayPanel->SetActive(true);
        howToPlayShown = true;
      }
      // Re-imposed on every frame: other components ease the time scale back toward 1.
      if (howToPlayPanel->ActiveInScene()) {
        Clock().SetTimeScale(0.0f);
      } else if (firstLoad && !howToPlayTimeScaleRestored) {
        Clock().SetTimeScale(1.0f);
        howToPlayTimeScaleRestored = true;
      }
    }
    if (SceneNode* p = piece.Get(); p && burstModeEnabled)
      UpdateBurstModeCollidersPositon(p->Position().x);
    if (ratePanel && ratePanel->ActiveInScene()) ratePanel->SetActive(false);
  }
  if (gameState == GameState::Over) {
    // Repeated on each frame after the run, because the balance can change and a reward video can
    // become ready while the panel is open.
    RefreshBurstModeOffer();
    if (highScoreText && !highScoreText->Node().ActiveSelf()) highScoreText->Node().SetActive(true);
    if (ratePanel && ratePanel->ActiveInScene()) ratePanel->SetActive(false);
  }
  TickingSound();
}

// The run's gain follows the balance until game over freezes it.
void GameManager::ShowRunDiamonds() {
  if (gameState == GameState::Over) return;
  diamondsCollectedInOneRun = SaturatingSub(GetDiamonds(), diamondsAtTheStartOfGame);
  if (diamondsIn1RunText) diamondsIn1RunText->SetText(IntText(diamondsCollectedInOneRun).View());
}

void GameManager::ShowRunHits() {
  const IntText text(hitsIn1Run);
  if (hitsIn1RunText) hitsIn1RunText->SetText(text.View());
  if (hitsIn1RunShareText) hitsIn1RunShareText->SetText(text.View());
}

void GameManager::DiamondsWritten() {
  // The balance is read back from the store, so callers must write the key before calling this.
  GetScene().Events().Raise(DiamondsChanged{.balance = GetDiamonds()});
  ShowRunDiamonds();
}

void GameManager::LevelWritten() { GetScene().Events().Raise(LevelChanged{.level = GetLevel()}); }

// A +20 video can make up the price, so it keeps the offer up too; a burst bought already hides it.
void GameManager::RefreshBurstModeOffer() {
  if (!burstModePurchasePanel) return;
  const int balance = GetDiamonds();
  const AD_Controller* ad = AD_Controller::Instance(GetScene());
  // The last matching rule wins. With 12 diamonds the offer is hidden, then shown again if a video
  // is ready; with 25 it is shown, then hidden if a burst is already bought.
  if (balance < kBurstModePrice) burstModePurchasePanel->SetActive(false);
  if (balance >= kBurstModePrice || (ad && ad->RewardAdAvailable()))
    burstModePurchasePanel->SetActive(true);
  if (Store().GetInt(burstModeKey) == 1) burstModePurchasePanel->SetActive(false);
}

void GameManager::TickingSound() {
  if (earn2xTickingSound && earn2xDisplay)
    OfferTicking(*earn2xTickingSound, *earn2xDisplay, revivePanel.Get(), earn2xTickingStarted);
}

// --- The store's accessors -----------------------------------------------------------------------

void GameManager::IncreaseDiamonds(int incrementation) {
  PrefsStore& store = Store();
  store.SetInt(diamondKey, SaturatingAdd(store.GetInt(diamondKey), incrementation));
  DiamondsWritten();
  if (diamondIncreaseEffect) diamondIncreaseEffect->Play();
}

void GameManager::DecreaseDiamonds(int decrementation) {
  PrefsStore& store = Store();
  const int left = SaturatingSub(store.GetInt(diamondKey), decrementation);
  // An unaffordable price changes nothing and raises no event: 15 minus 20 gives -5 and stops
  // here. The caller gets no result, so it has to compare the balance itself if it needs to know.
  if (left < 0) return;
  store.SetInt(diamondKey, left);
  DiamondsWritten();
}

int GameManager::GetDiamonds() const { return Store().GetInt(diamondKey); }

void GameManager::SetDiamonds(int diamonds) {
  if (diamonds < 0) return;
  Store().SetInt(diamondKey, diamonds);
  DiamondsWritten();
}

void GameManager::IncreaseLevel(int incrementation) {
  // The reward and the new level reach the store together.
  const PrefsStore::Transaction levelUp = Store().Begin();
  const int level = GetLevel();
  // The reward is the level being left, computed before the increase.
  diamondsToIncreaseOnLevelUp = SaturatingSub(level, 1);
  IncreaseDiamonds(diamondsToIncreaseOnLevelUp);
  Store().SetInt(levelKey, SaturatingAdd(level, incrementation));
  LevelWritten();
}

void GameManager::SetLevel(int _level) {
  Store().SetInt(levelKey, _level);
  LevelWritten();
}

int GameManager::GetLevel() const { return Store().GetInt(levelKey); }

void GameManager::ClearLevelData() {
  Store().DeleteKey(levelKey);
  LevelWritten();
}

void GameManager::ClearAllPlayerData() {
  // Also removes the burst, rating, load-count and resolution keys. Fields such as rated and
  // targetWidth keep their values until the next load reads the store again.
  Store().DeleteAll();
  LevelWritten();
  DiamondsWritten();
}

void GameManager::IncreaseTotalHits(int incrementation) {
  PrefsStore& store = Store();
  store.SetInt(totalHitsKey, SaturatingAdd(store.GetInt(totalHitsKey), incrementation));
}

// --- The run -------------------------------------------------------------------------------------

AudioSource* GameManager::PlayerAudio() {
  SceneNode* node = piece.Get();
  // Null when there is no live piece; both callers then drop the sound and carry on.
  return node ? &OneShotSource(*node) : nullptr;
}

void GameManager::IncreaseHits() {
  // Two counters advance together, but ClearHits resets just this one at a level-up, while
  // hitsIn1Run keeps counting for the score. Both are raised before the read-outs: at level 7 the
  // third hit shows 4 remaining.
  hits = SaturatingAdd(hits, 1);
  IncreaseTotalHits(1);
  hitsIn1Run = SaturatingAdd(hitsIn1Run, 1);
  ShowRunHits();
  DisplayRemainingHitsText();
  AudioSource* source = PlayerAudio();
  if (!source) return;
  const AudioClip* clip = burstModeEnabled ? burstModeSound : hitSound;
  if (clip) source->PlayOneShot(clip, kHitVolume);
}

void GameManager::PerfectHit() {
  AudioSource* source = PlayerAudio();
  if (source && perfectHitSound) source->PlayOneShot(perfectHitSound, kPerfectHitVolume);
}

void GameManager::PlayerDeathSound() {
  if (!playerDie) return;
  OneShotSource(Node()).PlayOneShot(playerDie, kDeathVolume);
}

void GameManager::DisplayRemainingHitsText() {
  if (!hitsText) return;
  SceneNode& node = hitsText->Node();
  node.SetActive(true);
  hitsText->SetText(IntText(SaturatingSub(GetLevel(), hits)).View());
  Tweens().Scale(node, {1.5f, 1.5f, 1.0f}, {.duration = 0.45f});
  const Camera* camera = Camera::Main(GetScene());
  if (!camera) return;
  // The pop-up rises straight up in the world while the camera looks down on the course, so each
  // world unit of rise shows as less than a unit on screen: the height is found along its own
  // line of travel, where it is seen at nine tenths of the screen's height.
  const float screenHeight = static_cast<float>(camera->ScreenSize().y);
  const glm::vec3 at = node.Position();
  const float seenAt = camera->WorldToScreen(at).y;
  const float pixelsPerUnit = camera->WorldToScreen(at + glm::vec3(0.0f, 1.0f, 0.0f)).y - seenAt;
  assert(pixelsPerUnit > 0.0f && "the main camera sees a rise as a rise");
  const float targetY = at.y + (screenHeight / 1.1f - seenAt) / pixelsPerUnit;
  Handle<GameManager> self = this;
  Tweens().MoveY(node, targetY,
                 {.duration = 0.45f, .onComplete = Bind<&GameManager::DisableHitText>(self)});
}

void GameManager::DisableHitText() {
  if (!hitsText) return;
  SceneNode& node = hitsText->Node();
  node.SetActive(false);
  node.SetLocalScale(hitsTextInitialSize);
  const glm::vec3 p = node.Position();
  // Restores the height alone; x and z stay where they are. The next rise is measured from this
  // position.
  node.SetPosition({p.x, hitTextStartingPos.y, p.z});
}

void GameManager::PlusSignsEnabler() {
  const AD_Controller* ad = AD_Controller::Instance(GetScene());
  // No ad controller counts as no video, which hides the signs.
  const bool offered = ad && ad->RewardAdAvailable();
  for (const Handle<SceneNode>& sign : plusSigns) SetActive(sign, offered);
}

void GameManager::VideoAds() {
  if (AD_Controller* ad = AD_Controller::Instance(GetScene())) {
    // Set before the request, because the call itself takes no argument saying which reward the
    // video is for.
    ad->rewardAdType = AD_Controller::RewardAdType::Earn20;
    ad->PlayRewardedVideoAd();
  }
}

void GameManager::EnableGiftReceivedPanel() { SetActive(giftReceivedPanel, true); }

void GameManager::DisableGiftReceivedPanel() { SetActive(giftReceivedPanel, false); }

// --- End of run ----------------------------------------------------------------------------------

void GameManager::GameOver() {
  // Comes first: it freezes the run's gain before any payout, and OnEarn2xRewarded refuses to pay
  // in another state.
  gameState = GameState::Over;
  ReportRunScore();
  ShowEarn2xOfferOrGameOver();
}

// Every run's hits go to the leaderboard; the local best takes only a greater count.
void GameManager::ReportRunScore() {
  PlayServices* services = PlayServices::Instance(GetScene());
  if (!services) return;
  services->AddScoreToLeaderboard(hitsIn1Run, leaderboard_hits);
  if (services->CompareLocalHighScore(hitsIn1Run)) services->PostLocalHighScore(hitsIn1Run);
  if (highScoreText) highScoreText->SetText(IntText(services->GetLocalHighScore()).View());
}

void GameManager::LoadScene(int index) {
  // The load waits for the end of the frame (presses arrive inside it), so the fade found here is
  // this scene's own overlay, which covers the frame before the reload.
  Scene& scene = GetScene();
  scene.LoadScene(index);
  if (LevelChangeFade* fade = scene.FindObjectOfType<LevelChangeFade>()) fade->LoadLevel();
}

// --- Burst mode ----------------------------------------------------------------------------------

void GameManager::PurchaseBurstMode() {
  PrefsStore& store = Store();
  if (GetDiamonds() < kBurstModePrice || store.GetInt(burstModeKey) != 0) return;
  // The price and the bought burst reach the store together.
  const PrefsStore::Transaction purchase = store.Begin();
  SetDiamonds(GetDiamonds() - kBurstModePrice);
  store.SetInt(burstModeKey, 1);
  burstModeEnabled = true;
  EnableBurstModeColliders();
  store.SetInt(burstModePlayed, 0);
}

void GameManager::SetBurstModeColliders(bool active) {
  // The first entry stands for the pair: when it is empty, neither collider is touched.
  if (!burstModeColliders[0]) return;
  for (const Handle<SceneNode>& collider : burstModeColliders) SetActive(collider, active);
}

void GameManager::EnableBurstModeColliders() { SetBurstModeColliders(true); }

void GameManager::DisableBurstModeColliders() { SetBurstModeColliders(false); }

void GameManager::UpdateBurstModeCollidersPositon(float Xpos) {
  if (!burstModeColliders[0]) return;
  for (const Handle<SceneNode>& collider : burstModeColliders) {
    SceneNode* node = collider.Get();
    if (!node) continue;
    const glm::vec3 p = node->Position();
    // Exact comparison is enough here, as it merely spares a write when the piece has not moved
    // sideways.
    if (p.x != Xpos) node->SetPosition({Xpos, p.y, p.z});
  }
}

void GameManager::RaiseBurstModeLowerCollider() {
  if (SceneNode* lower = burstModeLowerCollider.Get())
    Tweens().MoveY(*lower, burstModeLowerColliderTopPos, {.duration = kBurstRaiseTime});
}

// Hands over the one routine made at Created, so it can be started once per load; runStartRecorded
// holds EveryFrame to a single call.
void GameManager::DisableBurstMode() { StartRoutine(std::move(burstRoutine)); }

// At 5 seconds the burst is marked as played and begins to ease, and at 8 it ends. If the game
// stops between those points, the store holds both flags as 1 and the next Created clears the
// burst.
SteppedRoutine GameManager::BurstRoutine() {
  co_await WaitSeconds{kBurstFullDriveTime};
  // Marked as played only once the full drive is over: a burst cut short within it (the game
  // killed) is run again at the next launch instead of being lost with its diamonds.
  Store().SetInt(burstModePlayed, 1);
  GetScene().Events().Raise(BurstEasing{});
  RaiseBurstModeLowerCollider();
  co_await WaitSeconds{kBurstEaseOutTime};
  burstModeEnabled = false;
  DisableBurstModeColliders();
  // Needed along with the field above: a key left at 1 would switch the burst back on at the next
  // EveryFrame.
  Store().SetInt(burstModeKey, 0);
}

// --- The earn-double offer -----------------------------------------------------------------------

void GameManager::ShowEarn2xOfferOrGameOver() {
  const AD_Controller* ad = AD_Controller::Instance(GetScene());
  // A run that spent as much as it gained, or more, has nothing to double and goes straight to the
  // panel.
  if (diamondsCollectedInOneRun <= 0 || !ad || !ad->Earn2xRewardAdAvailable()) {
    SetActive(gameOverPanel, true);
    return;
  }
  // The game-over panel waits until the offer ends.
  if (!earn2xDisplay) return;
  // Shown before the pulse starts, because StartEarn2xResizeTween returns at once for a hidden
  // offer.
  earn2xDisplay->SetActive(true);
  StartEarn2xResizeTween();
}

void GameManager::Earn2xDiamonds() {
  // Just asks for the video; the payment is made in OnEarn2xRewarded.
  if (AD_Controller* ad = AD_Controller::Instance(GetScene())) ad->Play2XRewardedVideoAd();
}

// Paid only while the offer shows, so a doubling video that ends after the offer was withdrawn
// (or a second one) pays nothing more.
void GameManager::OnEarn2xRewarded(const Earn2xRewarded&) {
  if (gameState == GameState::Over && earn2xDisplay && earn2xDisplay->ActiveInScene())
    GameOverWithEarn2x();
}

void GameManager::GameOverWithEarn2x() {
  IncreaseDiamonds(diamondsCollectedInOneRun);
  // Hiding the offer is also what blocks a second payment, since OnEarn2xRewarded requires it to
  // be active.
  SetActive(earn2xDisplay, false);
  SetActive(earn2xNO, false);
  SetActive(gameOverPanel, true);
}

void GameManager::GameOverWithoutEarn2x() { SetActive(gameOverPanel, true); }

void GameManager::StartEarn2xResizeTween() {
  if (!earn2xDisplay || !earn2xDisplay->ActiveInScene()) return;
  Handle<GameManager> self = this;
  Tweens().Scale(
      *earn2xDisplay, kEarn2xPulseScale,
      {.duration = kEarn2xPulseTime, .onComplete = Bind<&GameManager::ResizeEarn2xPanel>(self)});
}

void GameManager::ResizeEarn2xPanel() {
  if (!earn2xDisplay) return;
  Handle<GameManager> self = this;
  Tweens().Scale(*earn2xDisplay, initScale,
                 {.duration = kEarn2xPulseTime,
                  .onComplete = Bind<&GameManager::StartEarn2xResizeTween>(self)});
}

// --- The rate prompt -----------------------------------------------------------------------------

void GameManager::RateGameManager() {
  PrefsStore& store = Store();
  // Started calls this just while the player has neither rated nor refused, so other loads are not
  // counted.
  gamePlayedTimes = SaturatingAdd(store.GetInt(gamePlayTimes), 1);
  store.SetInt(gamePlayTimes, gamePlayedTimes);
  if (rated) return;
  timesAfterWhichToShowRateGame = store.GetInt(timesToShowGameRated);
  // The comparison is strict: with a threshold of 8, counts 1 to 8 pass quietly and the ninth
  // prompts. The count then restarts at 1, so the next prompt comes eight loads later.
  if (timesAfterWhichToShowRateGame < gamePlayedTimes) {
    ratePromptDue = true;
    gamePlayedTimes = 1;
    store.SetInt(gamePlayTimes, 1);
  }
}

void GameManager::RateGameAbove2Stars() {
  if (LinkOpener* links = GetScene().GetSystem<LinkOpener>()) links->Open(androidURL);
  rated = true;
  // Saved even when no link opener exists, so the prompt does not return.
  Store().SetInt(gameRated, 1);
}

void GameManager::RateGameUnder2Stars() {
  rated = true;
  Store().SetInt(gameRated, 1);
}

void GameManager::DontWantToRate() {
  // The player has not rated, so this stays false; the stored refusal is what makes Started skip
  // the prompt.
  rated = false;
  Store().SetInt(willNotRateGame, 1);
}

void GameManager::RateLater() {
  PrefsStore& store = Store();
  // Builds on the stored threshold, so delays add up: 8 becomes 12, then 16.
  timesAfterWhichToShowRateGame = SaturatingAdd(store.GetInt(timesToShowGameRated), 4);
  store.SetInt(timesToShowGameRated, timesAfterWhichToShowRateGame);
}

}  // namespace plk
