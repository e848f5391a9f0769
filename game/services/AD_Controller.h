#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/services/AdResult.h"

namespace plk {

struct RewardKind;

// Every video reward passes through here: for each kind an availability test, a play operation
// (the primary network first, then the kind's fallback placement) and a completion that clears the
// flags, announces the reward (ServiceEvents.h) and gives the time back. While a video plays the
// game stands still (time scale 0). One controller lives for the whole application: it survives
// scene reloads, and the copy each reload brings destroys itself.
class AD_Controller final : public Component {
 public:
  enum class RewardAdType { Earn20 = 0, Earn2x = 1, Revive = 2, Gift = 3 };

  // The one live controller; set at Created.
  static AD_Controller* Instance(const Scene& scene) {
    return scene.Instances().Get<AD_Controller>();
  }

  bool reviveVideoAdPlaying = false;                 // a revive video is playing
  RewardAdType rewardAdType = RewardAdType::Earn20;  // the kind asked for last
  static constexpr std::string_view rewardedVideo_ad =
      "rewardedVideo";  // fallback placement of Earn20
  static constexpr std::string_view rewardedVideo2x_ad = "rewardedVideoEarn2x";  // ... of Earn2x
  static constexpr std::string_view reviveVideoAd_ad = "reviveVideoAd";          // ... of Revive
  static constexpr std::string_view giftVideoAd_ad = "giftVideoAd";              // ... of Gift

  // --- Lifecycle ---------------------------------------------------------------------------------
  // At load: the first controller claims Instance and outlives reloads; a later copy goes.
  void Created() override;
  // Before the first frame: starts both networks from the ad settings and asks for a video.
  void Started() override;

  // --- Play: the primary network first ----------------------------------------------------------
  void PlayRewardedVideoAd() { Request(RewardAdType::Earn20, true); }
  void Play2XRewardedVideoAd() { Request(RewardAdType::Earn2x, true); }
  void PlayRevivePlayerAd() { Request(RewardAdType::Revive, true); }
  void PlayGiftVideoAd() { Request(RewardAdType::Gift, true); }
  // The fallback network only.
  void FallbackRevivePlayerAd() { Request(RewardAdType::Revive, false); }
  void Fallback2XRewardedVideoAd() { Request(RewardAdType::Earn2x, false); }

  // --- Availability: either network has a video for the kind ------------------------------------
  bool RewardAdAvailable() const { return Available(RewardAdType::Earn20); }
  bool Earn2xRewardAdAvailable() const { return Available(RewardAdType::Earn2x); }
  bool ReviveAdAvailable() const { return Available(RewardAdType::Revive); }
  bool GiftVideoAdAvailable() const { return Available(RewardAdType::Gift); }

  // --- Completions: only Finished pays ----------------------------------------------------------
  void RewardPlayer20Diamonds(AdResult result) { Complete(RewardAdType::Earn20, result); }
  void RewardPlayer2xDiamonds(AdResult result) { Complete(RewardAdType::Earn2x, result); }
  // Leaves the time scale as it is: the revive flow eases it back.
  void RevivePlayer(AdResult result) { Complete(RewardAdType::Revive, result); }
  void ReceiveGift(AdResult result) { Complete(RewardAdType::Gift, result); }
  // The completion of `kind`: the flags cleared, the reward announced (in one store commit with
  // whatever its payer writes) when the video finished, the time given back as the kind has it.
  void Complete(RewardAdType kind, AdResult result);

  // --- The primary network's word ---------------------------------------------------------------
  // The video of the last request was watched: pays the kind asked for last, whether or not a
  // video is marked playing (its hide may have come first), at most once per request.
  void PayLastRequest();
  // The primary network could not load a video: a request still waiting for one is shown from
  // the fallback network when its kind is (the revive, the doubling).
  void PrimaryLoadFailed();
  // The primary video was closed: the game runs on, nothing is paid, and the request stays owed
  // should its reward still come.
  void VideoHidden();

  // --- State -------------------------------------------------------------------------------------
  bool VideoAdPlaying() const { return videoAdPlaying; }
  bool RewardAdPlaying() const { return rewardAdPlaying; }

 private:
  // The last request found no video and was made in this scene load: a primary load failure may
  // still serve it from the fallback network.
  bool RequestWaiting() const;
  void Request(RewardAdType kind, bool primaryFirst);
  bool Available(RewardAdType kind) const;
  void MarkPlaying(const RewardKind& kind);
  // Every flag of a video of `kind` cleared, and the time given back as the kind has it.
  void EndVideo(const RewardKind& kind);

  bool videoAdPlaying = false;     // a video started here is playing
  bool rewardAdPlaying = false;    // ... and its reward is not paid yet
  bool primaryVideoShown = false;  // that video is the primary network's
  bool requestWaiting = false;     // the last request found nothing to show
  uint64_t requestLoad = 0;        // the scene load that request was made in
  uint64_t requests = 0;           // requests made so far, each a token of one payment
  uint64_t paidRequest = 0;        // the last request paid
};

}  // namespace plk
