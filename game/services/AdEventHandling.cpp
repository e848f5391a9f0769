#include "game/services/AdEventHandling.h"

#include "game/services/AD_Controller.h"
#include "platform/engine/Scene.h"

namespace plk {
namespace {

void LoadNext(Scene& scene) {
  if (PrimaryAdNetwork* primary = scene.GetSystem<PrimaryAdNetwork>()) primary->LoadRewardedVideo();
}

}  // namespace

void AdEventHandling::Started() {
  if (PrimaryAdNetwork* primary = GetScene().GetSystem<PrimaryAdNetwork>())
    primary->SetEventReceiver(Node().Name());
}

void AdEventHandling::onAdEventReceived(std::string_view ev) {
  Scene& scene = GetScene();
  AD_Controller* ad = AD_Controller::Instance(scene);
  if (!ad) return;
  const auto has = [ev](std::string_view name) { return ev.find(name) != std::string_view::npos; };
  using Kind = AD_Controller::RewardAdType;

  if (has("VIDEOSTOPPED") || has("REWARDAPPROVEDINFO")) {
    // One payment per video shown: a second event for the same video, or one that comes when
    // no primary video is owed anything, pays nothing.
    if (!ad->PrimaryRewardDue()) return;
    ad->Complete(ad->rewardAdType, AdResult::Finished);
    LoadNext(scene);
  } else if (has("LOADREWARDEDFAILED")) {
    // Only a request still waiting for a video is served from the fallback network: a load
    // that fails after a video was shown must not start another one nobody asked for.
    if (!ad->RequestWaiting()) return;
    if (ad->rewardAdType == Kind::Revive) {
      ad->FallbackRevivePlayerAd();
    } else if (ad->rewardAdType == Kind::Earn2x) {
      ad->Fallback2XRewardedVideoAd();
    }
  } else if (has("HIDDENREWARDED")) {
    // Closed before its reward: ended as a skipped video, so the game does not stay frozen.
    if (ad->PrimaryRewardDue()) ad->Complete(ad->rewardAdType, AdResult::Skipped);
    LoadNext(scene);
  }
}

}  // namespace plk
