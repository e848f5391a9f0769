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

  if (has("VIDEOSTOPPED")) {
    // A stop counts only while a reward is owed; ignored, it asks for nothing either.
    if (!ad->RewardAdPlaying()) return;
    ad->PayLastRequest();
    LoadNext(scene);
  } else if (has("REWARDAPPROVEDINFO")) {
    // The network's own word that the video was watched: it pays even after the video's hide.
    ad->PayLastRequest();
    LoadNext(scene);
  } else if (has("LOADREWARDEDFAILED")) {
    ad->PrimaryLoadFailed();
  } else if (has("HIDDENREWARDED")) {
    // Closed, watched or not: the game runs on; a reward that comes after the hide still pays.
    ad->VideoHidden();
    LoadNext(scene);
  }
}

}  // namespace plk
