#include "game/services/AD_Controller.h"

#include <optional>

#include "game/services/KeptInstance.h"
#include "game/services/ServiceEvents.h"
#include "platform/services/AdSettings.h"
#include "platform/services/FallbackAdNetwork.h"
#include "platform/services/PrimaryAdNetwork.h"
#include "platform/store/PrefsStore.h"

namespace plk {

// One reward kind. A new kind is a row of kRewardKinds, its value and wrappers in AD_Controller.h,
// its event in ServiceEvents.h and the component that pays it.
struct RewardKind {
  AD_Controller::RewardAdType type;
  const char* name;                // what the primary network's video is shown as
  std::string_view placement;      // its fallback placement
  void (*announce)(SceneEvents&);  // raises its completion event
  bool givesTimeBack;              // the time scale returns to 1 when it ends
  bool AD_Controller::*ownFlag;    // a flag of its own while it plays, or null
  bool fallbackAfterLoadFailure;   // a waiting request is shown from the fallback instead
};

namespace {

using Type = AD_Controller::RewardAdType;

template <class Event>
void Announce(SceneEvents& events) {
  events.Raise(Event{});
}

// The revive keeps the game paused when it ends: its own countdown gives the time back. The
// revive and the doubling are offered for a few seconds only, so a failed primary load sends them
// to the fallback at once.
constexpr RewardKind kRewardKinds[] = {
    {Type::Earn20, "Earn20", AD_Controller::rewardedVideo_ad, &Announce<Earn20Rewarded>, true,
     nullptr, false},
    {Type::Earn2x, "Earn2x", AD_Controller::rewardedVideo2x_ad, &Announce<Earn2xRewarded>, true,
     nullptr, true},
    {Type::Revive, "Revive", AD_Controller::reviveVideoAd_ad, &Announce<ReviveRewarded>, false,
     &AD_Controller::reviveVideoAdPlaying, true},
    {Type::Gift, "Gift", AD_Controller::giftVideoAd_ad, &Announce<GiftRewarded>, true, nullptr,
     false},
};

const RewardKind& KindOf(Type type) {
  for (const RewardKind& kind : kRewardKinds)
    if (kind.type == type) return kind;
  return kRewardKinds[0];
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

void AD_Controller::Request(RewardAdType type, bool primaryFirst) {
  // The kind is taken first, whether or not a video shows, and so is the request's one payment.
  rewardAdType = type;
  ++requests;
  const RewardKind& kind = KindOf(type);
  Scene& scene = GetScene();
  if (PrimaryAdNetwork* primary = scene.GetSystem<PrimaryAdNetwork>();
      primaryFirst && primary && primary->IsRewardedVideoReady()) {
    MarkPlaying(kind);
    primaryVideoShown = true;
    Clock().SetTimeScale(0.0f);
    primary->ShowRewardedVideo(kind.name);
    return;
  }
  FallbackAdNetwork* fallback = scene.GetSystem<FallbackAdNetwork>();
  const std::string_view placement = kind.placement;
  if (fallback && fallback->IsReady(placement)) {
    MarkPlaying(kind);
    Clock().SetTimeScale(0.0f);
    Handle<AD_Controller> self = this;
    fallback->Show(placement, [self, type](AdResult result) {
      if (AD_Controller* controller = self.Get()) controller->Complete(type, result);
    });
    return;
  }
  requestWaiting = true;
  requestLoad = scene.LoadCount();
}

// The controller outlives reloads, so the flag alone is not enough: a request made at load count 3
// no longer counts once the scene is at 4.
bool AD_Controller::RequestWaiting() const {
  return requestWaiting && requestLoad == GetScene().LoadCount();
}

void AD_Controller::MarkPlaying(const RewardKind& kind) {
  requestWaiting = false;
  rewardAdPlaying = true;
  videoAdPlaying = true;
  if (kind.ownFlag) this->*kind.ownFlag = true;
}

void AD_Controller::EndVideo(const RewardKind& kind) {
  rewardAdPlaying = false;
  videoAdPlaying = false;
  primaryVideoShown = false;
  if (kind.ownFlag) this->*kind.ownFlag = false;
}

bool AD_Controller::Available(RewardAdType type) const {
  const Scene& scene = GetScene();
  if (const PrimaryAdNetwork* primary = scene.GetSystem<PrimaryAdNetwork>();
      primary && primary->IsRewardedVideoReady())
    return true;
  const FallbackAdNetwork* fallback = scene.GetSystem<FallbackAdNetwork>();
  return fallback && fallback->IsReady(KindOf(type).placement);
}

// --- Completions ---------------------------------------------------------------------------------

void AD_Controller::Complete(RewardAdType type, AdResult result) {
  const RewardKind& kind = KindOf(type);
  EndVideo(kind);
  if (result == AdResult::Finished) {
    paidRequest = requests;
    // A reward that moves diamonds with anything else (the gift's new wait) is one commit.
    std::optional<PrefsStore::Transaction> reward;
    if (PrefsStore* store = GetScene().GetSystem<PrefsStore>()) reward.emplace(*store);
    kind.announce(GetScene().Events());
  }
  if (kind.givesTimeBack) Clock().SetTimeScale(1.0f);
}

void AD_Controller::PayLastRequest() {
  if (paidRequest == requests) return;
  Complete(rewardAdType, AdResult::Finished);
}

void AD_Controller::PrimaryLoadFailed() {
  // Only a request still waiting for a video: a load that fails after a video was shown must not
  // start another one nobody asked for.
  if (RequestWaiting() && KindOf(rewardAdType).fallbackAfterLoadFailure)
    Request(rewardAdType, false);
}

void AD_Controller::VideoHidden() {
  if (!primaryVideoShown || !rewardAdPlaying) return;
  const RewardKind& kind = KindOf(rewardAdType);
  EndVideo(kind);
  if (kind.givesTimeBack) Clock().SetTimeScale(1.0f);
}

}  // namespace plk
