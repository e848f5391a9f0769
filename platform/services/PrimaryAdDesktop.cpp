/*
 * Turns a load timer and the shared simulated video into the network's text events. Calls from the
 * game and VideoEnded only append names to pending_, and DeliverEvents then settles any load
 * against the unscaled clock and hands the queue to the named receiver.
 */
#include "platform/services/PrimaryAdDesktop.h"

#include <utility>

#include "platform/engine/Scene.h"

namespace plk {

PrimaryAdDesktop::PrimaryAdDesktop(Scene& scene, SimulatedVideo& video, AdFill fill, uint64_t seed)
    : scene_(scene), clock_(scene.Clock()), video_(video), loader_(fill, seed) {
  pending_.reserve(16);
  delivering_.reserve(16);
}

double PrimaryAdDesktop::Now() const { return clock_.UnscaledTime(); }

bool PrimaryAdDesktop::Initialise() {
  initialised_ = IsWellFormedSdkKey(sdkKey_);
  return initialised_;
}

void PrimaryAdDesktop::LoadRewardedVideo() {
  if (!initialised_) {
    Send("LOADREWARDEDFAILED");
    return;
  }
  loader_.Request(Now());
}

bool PrimaryAdDesktop::IsRewardedVideoReady() const {
  return loader_.Loaded() && !video_.Playing();
}

void PrimaryAdDesktop::ShowRewardedVideo(std::string_view placement) {
  if (!IsRewardedVideoReady()) {
    Send("SHOWREWARDEDFAILED");
    return;
  }
  // The loaded video is used up before it plays, so showing another needs a new LoadRewardedVideo.
  loader_.Consume();
  video_.Play(placement, "primary",
              personalised_ ? "Rewarded video" : "Rewarded video, not personalised", *this);
  Send("SHOWNREWARDED");
}

void PrimaryAdDesktop::VideoEnded(AdResult result) {
  switch (result) {
    case AdResult::Finished:
      Send("REWARDAPPROVEDINFO");
      Send("VIDEOSTOPPED");
      break;
    case AdResult::Skipped:
      Send("VIDEOSKIPPED");
      break;
    case AdResult::Failed:
      Send("SHOWREWARDEDFAILED");
      break;
  }
  Send("HIDDENREWARDED");
}

void PrimaryAdDesktop::DeliverEvents() {
  switch (loader_.Settle(Now())) {
    case AdLoader::Outcome::Loaded:
      Send("LOADEDREWARDED");
      break;
    case AdLoader::Outcome::Failed:
      Send("LOADREWARDEDFAILED");
      break;
    case AdLoader::Outcome::None:
      break;
  }
  // Swapping first means a receiver that loads or shows a video from its handler appends to
  // pending_, not to the vector being walked. Both vectors keep their reserved room.
  std::swap(pending_, delivering_);
  for (const char* ev : delivering_) Hand(scene_, receiver_, ev);
  delivering_.clear();
}

}  // namespace plk
