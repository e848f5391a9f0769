#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "game/player/ReviveGate.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class AudioClip;
class AudioSource;
class PlayerSkins;
class ReviveTimer;
class TextLabel;
struct ReviveRewarded;

// The run's one second chance. A piece that dies while a revive video is available gets the
// pulsing offer panel; a video watched to the end brings a new piece onto the fourth wall, resets
// the walls and holds the game still for a countdown with a tick each second (taps ignored), after
// which normal speed comes back smoothly. A second death in the run ends it.
class Revive final : public ReviveGate {
 public:
  // The live revive flow; set at Created and on every frame.
  static Revive* Instance(const Scene& scene) { return scene.Instances().Get<Revive>(); }

  Handle<AudioSource> reviveTickingSound;                // ticks while the offer shows
  const AudioClip* countDownAudio = nullptr;             // played at each new countdown digit
  Handle<TextLabel> countDownText;                       // the countdown digit
  glm::vec3 playerInstantiateOffset{0.0f, -1.3f, 0.0f};  // from the fourth wall to the new piece
  Handle<PlayerSkins> _pS;                               // spawns the equipped piece
  bool playerRevived = false;                            // the run's revive has been used
  Handle<SceneNode> revivePanel;                         // the offer
  Handle<ReviveTimer> _rT;                               // the offer's countdown
  bool startTimer = false;                               // the countdown after a revive runs
  float timeToUnpauseAfterRevive = 3.0f;                 // its length, seconds of real time
  float timeSincePaused = 0.0f;  // real time the countdown has counted; never reset in a load
  glm::vec3 initScale{1.0f};     // the panel's resting scale
  bool tickingStarted = false;   // the offer's ticking was started in this load
  std::string prevText;          // the countdown text shown last

  // --- Lifecycle ---------------------------------------------------------------------------------
  // At load: claims Instance and answers the piece's questions; listens for the revive video.
  void Created() override;
  // Before the first frame: finds the timer and the skins; hides the countdown label and the panel.
  void Started() override;
  // Every frame of a run while no video plays: the offer's ticking, the countdown, the easing of
  // the time scale back toward 1.
  void EveryFrame() override;

  // --- ReviveGate --------------------------------------------------------------------------------
  // Never twice in a run, nor without a revive video from either network.
  bool CanRevive() const override;
  // Shows the offer panel and starts its pulse.
  bool OfferRevive() override;
  bool HoldsTaps() const override;

  // --- Operations --------------------------------------------------------------------------------
  // The panel's pulse: shrink, then grow back, for as long as the panel shows.
  void StartResizeTween();
  void ResizeRevivePanel();
  // The offer is declined or timed out: the panel goes and the run ends.
  void DisableRevivePanel();
  // The revive video was watched to the end.
  void RevivePlayer();
  // The revive itself: a new piece on the fourth wall, the walls reset, the countdown started.
  void DoRevive();

 private:
  void OnReviveRewarded(const ReviveRewarded& event);
  bool RunStarted() const;
  // A narrow view may leave the new piece beyond its right edge, ahead of the near marker, where
  // the catch-up would move the view only once time runs again: that catch-up is made at once
  // instead, so the piece is seen through the whole countdown. A catch-up left waiting under the
  // video is dropped and the markers ahead settle by the moved camera, so nothing pulls the view
  // back; the rear marker follows once time runs, recycling the walls left behind as a catch-up
  // does.
  void FrameRevivedPiece(float pieceX);
  void TickingSound();
  void CountDown();
};

}  // namespace plk
