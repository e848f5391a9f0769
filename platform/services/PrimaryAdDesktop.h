#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/AdLoader.h"
#include "platform/services/PrimaryAdNetwork.h"
#include "platform/services/SimulatedVideo.h"

namespace plk {

class FrameClock;
class Scene;

// The primary network on the desktop, simulated: loads settle after AdLoader::kLoadSeconds as
// `fill` says, and the video is the shared SimulatedVideo. For one video it sends, in order:
//   shown:     "SHOWNREWARDED"
//   finished:  "REWARDAPPROVEDINFO", "VIDEOSTOPPED", "HIDDENREWARDED"
//   skipped:   "VIDEOSKIPPED", "HIDDENREWARDED"
//   failed:    "SHOWREWARDEDFAILED", "HIDDENREWARDED"
// and "SHOWREWARDEDFAILED" alone for a show with no video ready. A skipped or failed video never
// says "VIDEOSTOPPED", which a receiver may take as a video watched.
class PrimaryAdDesktop final : public PrimaryAdNetwork, private SimulatedVideo::Viewer {
 public:
  PrimaryAdDesktop(Scene& scene, SimulatedVideo& video, AdFill fill, uint64_t seed);

  void SetSdkKey(std::string_view key) override { sdkKey_ = key; }
  bool Initialise() override;
  void SetConsent(std::string_view consent) override { personalised_ = consent == "true"; }
  void LoadRewardedVideo() override;
  bool IsRewardedVideoReady() const override;
  void ShowRewardedVideo(std::string_view placement) override;
  void SetEventReceiver(std::string_view objectName) override { receiver_ = objectName; }
  void DeliverEvents() override;

 private:
  void VideoEnded(AdResult result) override;
  void Send(const char* ev) { pending_.push_back(ev); }
  double Now() const;

  const Scene& scene_;
  const FrameClock& clock_;
  SimulatedVideo& video_;
  AdLoader loader_;
  std::string sdkKey_;
  std::string receiver_;                 // name of the scene object that takes the events
  bool initialised_ = false;             // started with a well-formed key
  bool personalised_ = false;            // the player consented to personalised videos
  std::vector<const char*> pending_;     // events for the next delivery
  std::vector<const char*> delivering_;  // the batch being handed out
};

}  // namespace plk
