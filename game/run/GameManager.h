#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"
#include "platform/store/PrefsStore.h"

namespace plk {

class AudioClip;
class AudioSource;
class ParticleSystem;
class TextLabel;
struct Earn2xRewarded;
struct PieceSpawned;

// The hub of a run: its state, the run's counters and read-outs, the hit, perfect-hit and death
// sounds, the first-launch how-to-play pause, the requested screen resolution, game over, and the
// accessors of the persisted balance, level and hit total. Every other component reaches it through
// Instance.
class GameManager final : public Component {
 public:
  // Moves only forward within one scene load; a reload brings NotStarted back.
  enum class GameState { NotStarted = 0, Started = 1, Over = 2 };

  // The live manager; set at Created and on every frame.
  static GameManager* Instance(const Scene& scene) { return scene.Instances().Get<GameManager>(); }

  Handle<SceneNode> earn2xDisplay;             // the earn-double offer at game over
  Handle<SceneNode> earn2xNO;                  // the earn-double offer's decline control
  Handle<SceneNode> giftReceivedPanel;         // notice that the free gift was paid
  Handle<AudioSource> earn2xTickingSound;      // ticks while the earn-double offer shows
  std::array<Handle<SceneNode>, 3> plusSigns;  // the controls offering a diamond video
  glm::vec3 initScale{1.0f};                   // resting scale of the earn-double offer
  std::string_view androidURL;  // the store page a good rating opens (a setting, kept by the scene)
  bool rated = false;           // the player gave a rating
  Handle<TextLabel> highScoreText;            // best-score read-out of the game-over panel
  const AudioClip* burstModeSound = nullptr;  // hit sound while burst mode is on
  Handle<SceneNode> burstModePurchasePanel;   // the burst-mode offer at game over
  std::array<Handle<SceneNode>, 2> burstModeColliders;  // follow the piece's x during a burst
  Handle<SceneNode> burstModeLowerCollider;             // raised near the end of a burst
  float burstModeLowerColliderTopPos = -5.6f;           // world y it is raised to
  Handle<SceneNode> ratePanel;                          // the rate prompt; hidden during a run
  GameState gameState = GameState::NotStarted;
  Handle<TextLabel> hitsText;                    // the pop-up of the hits the level still needs
  Handle<TextLabel> hitsIn1RunText;              // the run's hits
  Handle<ParticleSystem> diamondIncreaseEffect;  // played whenever diamonds are added
  int diamondsToIncreaseOnLevelUp = 4;           // diamonds paid by the last level-up
  glm::vec3 hitTextStartingPos{0.0f};            // world position of the pop-up at Started
  const AudioClip* hitSound = nullptr;
  const AudioClip* perfectHitSound = nullptr;
  const AudioClip* playerDie = nullptr;
  Handle<TextLabel> diamondsIn1RunText;   // the run's diamonds
  Handle<TextLabel> hitsIn1RunShareText;  // the run's hits on the share picture
  Handle<SceneNode> gameOverPanel;
  glm::vec3 hitsTextInitialSize{1.0f};  // local scale of the pop-up at Started
  Handle<SceneNode> howToPlayPanel;     // the first run's opening pause
  int targetHeight = 0;                 // requested screen height, pixels
  int targetWidth = 0;                  // requested screen width, pixels
  Handle<SceneNode> revivePanel;        // the revive offer: its ticking keeps this one's going
  std::string_view
      leaderboard_hits;  // the leaderboard each run's hits go to (a setting, kept by the scene)

  // --- Lifecycle ---------------------------------------------------------------------------------
  // Once at load: claims Instance, settles the burst flag from the store and listens for pieces.
  void Created() override;
  // Before the first frame: resolution, look-ups, panels hidden, the load counted.
  void Started() override;
  // Every frame: resolution request, run start, how-to-play pause, read-outs.
  void EveryFrame() override;

  // --- Properties --------------------------------------------------------------------------------
  int Hits() const { return hits; }
  int HitsIn1Run() const { return hitsIn1Run; }
  bool BurstModeEnabled() const { return burstModeEnabled; }
  int DiamondsCollectedInOneRun() const { return diamondsCollectedInOneRun; }

  // --- The store's accessors: each is one read-modify-write of one key, nothing cached. --------
  // Adds to the balance (saturating at the int range) and plays the diamond effect.
  void IncreaseDiamonds(int incrementation);
  // Takes from the balance only when it stays at least 0; otherwise changes nothing.
  void DecreaseDiamonds(int decrementation);
  int GetDiamonds() const;
  // Stores a balance of at least 0; a negative one is ignored.
  void SetDiamonds(int diamonds);
  // Pays the level being left (L - 1 diamonds) and raises the level by `incrementation`.
  void IncreaseLevel(int incrementation);
  void SetLevel(int _level);
  int GetLevel() const;
  void ClearLevelData();
  void ClearAllPlayerData();
  void IncreaseTotalHits(int incrementation);

  // --- The run -----------------------------------------------------------------------------------
  // One wall hit: counters, pop-up and hit sound.
  void IncreaseHits();
  // One perfect hit's sound, from the live piece.
  void PerfectHit();
  // The death sound, from this manager's object (the piece is destroyed right after).
  void PlayerDeathSound();
  // A level-up clears the hits counted toward the level.
  void ClearHits() { hits = 0; }
  // Pops the remaining-hits text up toward the top of the view.
  void DisplayRemainingHitsText();
  // Hides the pop-up and puts it back at its starting height and scale.
  void DisableHitText();
  // Shows the plus signs only while a diamond video could play.
  void PlusSignsEnabler();
  // The plus signs' control: a video for 20 diamonds.
  void VideoAds();
  void EnableGiftReceivedPanel();
  void DisableGiftReceivedPanel();

  // Ends the run: state Over, then the earn-double offer when the run gained diamonds and a
  // doubling video is ready, otherwise the game-over panel.
  void GameOver();
  // The earn-double offer's video control.
  void Earn2xDiamonds();
  // The doubling video was watched: the run's diamonds once more, then the game-over panel.
  void GameOverWithEarn2x();
  // The earn-double offer ran out: the game-over panel.
  void GameOverWithoutEarn2x();
  // The earn-double offer's pulse, for as long as it shows.
  void StartEarn2xResizeTween();
  void ResizeEarn2xPanel();
  // Reloads the scene with this build index after the frame, behind the fade.
  void LoadScene(int index);

  // --- Burst mode --------------------------------------------------------------------------------
  // The offer's buy control: 20 diamonds for a burst at the start of the next run.
  void PurchaseBurstMode();
  void EnableBurstModeColliders();
  void DisableBurstModeColliders();
  // Moves the burst colliders to the piece's x, keeping their own y and z.
  void UpdateBurstModeCollidersPositon(float Xpos);
  void RaiseBurstModeLowerCollider();
  // Starts the routine that eases the burst out and ends it; a load has one run, so one burst.
  void DisableBurstMode();

  // --- The rate prompt ---------------------------------------------------------------------------
  // Counts this load and shows the prompt once the counted loads pass the threshold.
  void RateGameManager();
  // A rating above two stars: the store page opens; never prompted again.
  void RateGameAbove2Stars();
  void RateGameUnder2Stars();
  // Declined for good.
  void DontWantToRate();
  // Put off: every later prompt comes four loads further away.
  void RateLater();

 private:
  PrefsStore& Store() const;
  // The piece's own source for its one-shots, made on first need.
  AudioSource* PlayerAudio();
  void RefreshBurstModeOffer();
  void SetBurstModeColliders(bool active);
  SteppedRoutine BurstRoutine();
  void TickingSound();
  void OnPieceSpawned(const PieceSpawned& event);
  void OnEarn2xRewarded(const Earn2xRewarded& event);
  void ShowEarn2xOfferOrGameOver();
  // The run's read-outs, written when their values change.
  void ShowRunHits();
  void ShowRunDiamonds();
  // Every write of the balance or the level announces it.
  void DiamondsWritten();
  void LevelWritten();
  void ReportRunScore();

  static constexpr int interval = 30;     // frames between refreshes of the plus signs
  int timesAfterWhichToShowRateGame = 8;  // the rate prompt's first threshold

  bool burstModeEnabled = false;
  bool burstModeAnnounced = false;          // the burst state last told with BurstModeChanged
  bool earn2xTickingStarted = false;        // the earn-double ticking was started in this load
  bool runStartRecorded = false;            // the balance at the run's start was taken
  bool howToPlayShown = false;              // the how-to-play panel was opened in this load
  bool howToPlayTimeScaleRestored = false;  // the time scale went back to 1 after it closed
  Handle<SceneNode> piece;                  // the live piece's node: its one-shots play there
  SteppedRoutine burstRoutine;  // made at Created (its frame is the heap's), started by the burst
  int diamondsCollectedInOneRun = 0;
  int diamondsAtTheStartOfGame = 0;
  int hits = 0;
  int hitsIn1Run = 0;
  int gamePlayedTimes = 0;     // copy of the loads counted toward the rate prompt
  bool ratePromptDue = false;  // this load shows the prompt, once the menu has laid its panels

  static constexpr std::string_view gameRated = "GameRated";
  static constexpr std::string_view willNotRateGame = "NoGameRate";
  static constexpr std::string_view timesToShowGameRated = "TimesToShowGameRated";
  static constexpr std::string_view gamePlayTimes = "TimesGamePlayed";
  const PrefsStore::Key burstModeKey{"BurstMode"};
  const PrefsStore::Key levelKey{"Level"};
  static constexpr std::string_view diamondKey = "Diamond";
  static constexpr std::string_view totalHitsKey = "TotalHits";
  const PrefsStore::Key actualTimesGamePlayed{"TotalTimesGamePlayed"};
  static constexpr std::string_view burstModePlayed = "BurstModePlayed";
  static constexpr std::string_view targetResolutionGot = "GotTargetResolution";
  static constexpr std::string_view targetResHeight = "TargetResolutionHeight";
  static constexpr std::string_view targetResWidth = "TargetResolutionWidth";
};

}  // namespace plk
