#pragma once
#include <cstdint>
#include <vector>

#include "platform/services/AdLoader.h"
#include "platform/services/FallbackAdNetwork.h"
#include "platform/services/SimulatedVideo.h"

namespace plk {

class FrameClock;

// The fallback network on the desktop, simulated: once initialised it loads a video (settled
// after AdLoader::kLoadSeconds as `fill` says) that every placement can show, and loads the next
// after each video; a failed load is tried again kRetrySeconds later. The video is the shared
// SimulatedVideo; its ending reaches the completion at the next delivery.
class FallbackAdDesktop final : public FallbackAdNetwork, private SimulatedVideo::Viewer {
 public:
  static constexpr double kRetrySeconds = 5.0;

  FallbackAdDesktop(const FrameClock& clock, SimulatedVideo& video, AdFill fill, uint64_t seed);

  bool IsSupported() const override { return true; }
  bool Initialise(std::string_view gameId, bool testMode) override;
  bool IsReady(std::string_view placement) const override;
  void Show(std::string_view placement, Completion completion) override;
  void DeliverEvents() override;

 private:
  void VideoEnded(AdResult result) override;
  double Now() const;

  const FrameClock& clock_;
  SimulatedVideo& video_;
  AdLoader loader_;
  bool initialised_ = false;        // started with a well-formed game identifier
  bool testMode_ = false;           // videos are marked as tests
  Completion showing_;              // the completion of the video on screen
  std::vector<Answer> pending_;     // answers for the next delivery
  std::vector<Answer> delivering_;  // the batch being handed out
};

}  // namespace plk
