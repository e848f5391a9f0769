/*
 * Carries a rewarded video from the request to its payment. Every play method ends in Request,
 * which tries the primary network, then the fallback placement, and otherwise leaves the request
 * waiting. A fallback video reports back through its callback, a primary one through the event
 * handler, and both arrive at Complete. The playing flags and the stopped clock are shared along
 * this path, so a video that was started must reach its completion to release them.
 */
#include "game/services/AD_Controller.h"

#include "game/services/KeptInstance.h"
#include "game/services/ServiceEvents.h"
#include "platform/services/AdSettings.h"
#include "platform/services/FallbackAdNetwork.h"
#include "platform/services/PrimaryAdNetwork.h"

namespace plk {
namespace {

// What the primary network's video is shown as (one video serves every kind there).
const char* KindName(AD_Controller::RewardAdType kind) {
  switch (kind) {
    case AD_Controller::RewardAdType::Earn20:
      return "Earn20";
    case AD_Controller::RewardAdType::Earn2x:
      return "Earn2x";
    case AD_Controller::RewardAdType::Revive:
      return "Revive";
    case AD_Controller::RewardAdType::Gift:
      return "Gift";
  }
  // Reached only by a value outside the enum; it is treated as Earn20, as Placement does.
  return "Earn20";
}

}  // namespace

// The copy a reload brings hides its object at once, so its event handling takes nothing either.
void AD_Controller::Created() { ClaimKeptInstance(*this); }

// Either network may be missing and is then skipped. For the primary one the key is set before
// Initialise, and the first video is requested last.
void AD_Controller::Started() {
  Scene& scene = GetScene();
  const AdSettings* settings = scene.GetSystem<AdSettings>();
  const std::string none;
  if (FallbackAdNetwork* fallback = scene.GetSystem<FallbackAdNetwork>();
      fallback && fallback->IsSupported())
    fallback->Initialise(settings ? settings->storeId : none, false);
  if (PrimaryAdNetwork* primary = scene.GetSystem<PrimaryAdNetwork>()) {
    primary->SetSdkKey(settings ? settings->sdkKey : none);
    primary->Initialise();
    primary->SetConsent("true");
    primary->LoadRewardedVideo();
  }
}

// --- Play ----------------------------------------------------------------------------------------

void AD_Controller::PlayRewardedVideoAd() { Request(RewardAdType::Earn20, true); }
void AD_Controller::Play2XRewardedVideoAd() { Request(RewardAdType::Earn2x, true); }
void AD_Controller::PlayRevivePlayerAd() { Request(RewardAdType::Revive, true); }
void AD_Controller::PlayGiftVideoAd() { Request(RewardAdType::Gift, true); }
void AD_Controller::FallbackRevivePlayerAd() { Request(RewardAdType::Revive, false); }
void AD_Controller::Fallback2XRewardedVideoAd() { Request(RewardAdType::Earn2x, false); }

void AD_Controller::Request(RewardAdType kind, bool primaryFirst) {
  // The kind is taken first, whether or not a video shows.
  rewardAdType = kind;
  Scene& scene = GetScene();
  if (PrimaryAdNetwork* primary = scene.GetSystem<PrimaryAdNetwork>();
      primaryFirst && primary && primary->IsRewardedVideoReady()) {
    // The flags and the clock are set before the show call, so a result that came back during the
    // call would clear them instead of being overwritten by them.
    MarkPlaying(kind);
    primaryVideoShown = true;
    Clock().SetTimeScale(0.0f);
    primary->ShowRewardedVideo(KindName(kind));
    return;
  }
  // Reached when the caller skips the primary network, or when that network is absent or has no
  // video ready.
  FallbackAdNetwork* fallback = scene.GetSystem<FallbackAdNetwork>();
  const std::string& placement = Placement(kind);
  if (fallback && fallback->IsReady(placement)) {
    MarkPlaying(kind);
    Clock().SetTimeScale(0.0f);
    // The result may come after the controller is gone; the handle then gives null and the result
    // is dropped. The kind is captured by value, so a later request that changes rewardAdType
    // cannot change what this video pays.
    Handle<AD_Controller> self = this;
    fallback->Show(placement, [self, kind](AdResult result) {
      if (AD_Controller* controller = self.Get()) controller->Complete(kind, result);
    });
    return;
  }
  // Nothing was shown, so the clock keeps running and no playing flag is set. The load count ties
  // the request to this scene load.
  requestWaiting = true;
  requestLoad = scene.LoadCount();
}

// The controller outlives reloads, so the flag alone is not enough: a request made at load count 3
// no longer counts once the scene is at 4.
bool AD_Controller::RequestWaiting() const {
  return requestWaiting && requestLoad == GetScene().LoadCount();
}

void AD_Controller::MarkPlaying(RewardAdType kind) {
  // Once a video plays the request is served, and a later load failure must not start a second
  // one.
  requestWaiting = false;
  rewardAdPlaying = true;
  videoAdPlaying = true;
  if (kind == RewardAdType::Revive) reviveVideoAdPlaying = true;
}

// Leaves reviveVideoAdPlaying set; RevivePlayer clears that one itself.
void AD_Controller::ClearFlags() {
  rewardAdPlaying = false;
  videoAdPlaying = false;
  primaryVideoShown = false;
}

// A ready primary video answers for every kind, since one video serves them all; only the fallback
// is asked by placement.
bool AD_Controller::Available(RewardAdType kind) const {
  const Scene& scene = GetScene();
  if (const PrimaryAdNetwork* primary = scene.GetSystem<PrimaryAdNetwork>();
      primary && primary->IsRewardedVideoReady())
    return true;
  const FallbackAdNetwork* fallback = scene.GetSystem<FallbackAdNetwork>();
  return fallback && fallback->IsReady(Placement(kind));
}

const std::string& AD_Controller::Placement(RewardAdType kind) const {
  switch (kind) {
    case RewardAdType::Earn20:
      return rewardedVideo_ad;
    case RewardAdType::Earn2x:
      return rewardedVideo2x_ad;
    case RewardAdType::Revive:
      return reviveVideoAd_ad;
    case RewardAdType::Gift:
      return giftVideoAd_ad;
  }
  return rewardedVideo_ad;
}

// --- Completions ---------------------------------------------------------------------------------

void AD_Controller::Complete(RewardAdType kind, AdResult result) {
  switch (kind) {
    case RewardAdType::Earn20:
      RewardPlayer20Diamonds(result);
      break;
    case RewardAdType::Earn2x:
      RewardPlayer2xDiamonds(result);
      break;
    case RewardAdType::Revive:
      RevivePlayer(result);
      break;
    case RewardAdType::Gift:
      ReceiveGift(result);
      break;
  }
}

// Listeners to the reward run with the flags already cleared but time still stopped; the clock
// restarts after them. A result other than Finished skips the reward yet still clears the flags
// and restarts the clock.
void AD_Controller::RewardPlayer20Diamonds(AdResult result) {
  ClearFlags();
  if (result == AdResult::Finished) GetScene().Events().Raise(Earn20Rewarded{});
  Clock().SetTimeScale(1.0f);
}

void AD_Controller::RewardPlayer2xDiamonds(AdResult result) {
  ClearFlags();
  if (result == AdResult::Finished) GetScene().Events().Raise(Earn2xRewarded{});
  Clock().SetTimeScale(1.0f);
}

void AD_Controller::RevivePlayer(AdResult result) {
  ClearFlags();
  reviveVideoAdPlaying = false;
  if (result == AdResult::Finished) GetScene().Events().Raise(ReviveRewarded{});
}

void AD_Controller::ReceiveGift(AdResult result) {
  ClearFlags();
  if (result == AdResult::Finished) GetScene().Events().Raise(GiftRewarded{});
  Clock().SetTimeScale(1.0f);
}

}  // namespace plk
