#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SceneSystem.h"
#include "platform/services/AdResult.h"
#include "platform/services/AdVideoOverlay.h"

namespace plk {

class AudioSystem;
class FrameClock;
class Scene;

// The one rewarded video the desktop's simulated networks share: shown on the overlay for
// kLength seconds of unscaled time (it runs on while the game's time scale is 0). Watched to the
// end it finishes; closed early it is skipped; End stops it from a script. While it shows the
// game is silent: the global volume is held at 0, and whatever it was set to last is put back
// when the video ends. The videos shown are recorded with their networks and results.
class SimulatedVideo final : public SceneSystem {
 public:
  static constexpr double kLength = 5.0;
  // Videos recorded: a long session's later ones push out its earliest.
  static constexpr size_t kKept = 64;

  // The network that showed the video, told how it ended.
  class Viewer {
   public:
    virtual void VideoEnded(AdResult result) = 0;

   protected:
    ~Viewer() = default;
  };

  struct Record {
    std::string kind;                // what the game said the video was for
    std::string network;             // "primary" or "fallback"
    std::optional<AdResult> result;  // none while it still plays
  };

  // Builds the hidden overlay; `audio` may be null (nothing to silence).
  SimulatedVideo(Scene& scene, AudioSystem* audio);

  bool Playing() const { return viewer_ != nullptr; }
  // Starts a video; one must not be playing already. `kind` is the placement the game asked for,
  // `caption` the network's line over the reward (what sort of video it is).
  void Play(std::string_view kind, std::string_view network, std::string_view caption,
            Viewer& viewer);
  // Ends the playing video with `result` (nothing when none plays).
  void End(AdResult result);
  // Step 1, before the networks that show it deliver (it is added first): moves the progress bar,
  // keeps the game silent and finishes a video that has run its length.
  void DeliverEvents() override;

  // The latest kKept videos shown, oldest first.
  std::span<const Record> Shown() const { return {records_.data(), shown_}; }
  const AdVideoOverlay& Overlay() const { return overlay_; }

 private:
  void Silence();

  const FrameClock& clock_;
  AudioSystem* audio_;
  AdVideoOverlay overlay_;
  Viewer* viewer_ = nullptr;  // the network whose video plays; null when none does
  double startedAt_ = 0.0;    // unscaled time the video began
  float restoreVolume_ = 1.0f;
  // kKept records made at construction with room for any placement's name and reused, so a
  // long session's videos take nothing from the heap.
  std::vector<Record> records_;
  size_t shown_ = 0;  // of them, in use
};

}  // namespace plk
