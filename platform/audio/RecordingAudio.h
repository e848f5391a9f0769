#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace plk {

class FrameClock;

// The headless back end: plays nothing, but keeps what every channel would be playing, so tests
// and the state dump can see it. A clip that does not loop ends after its duration (divided by
// its pitch) of the clock's unscaled time, as real audio would. Also the silent fallback when no
// audio device can be opened.
class RecordingAudio final : public AudioBackend {
 public:
  static constexpr int kDefaultChannels = 32;

  struct Channel {
    const AudioClip* clip = nullptr;  // last clip started; null if never used
    float pitch = 1.0f;
    float gain = 0.0f;
    bool loop = false;
    bool halted = true;
    double endsAt = 0.0;  // unscaled time the clip ends, when it does not loop
  };

  explicit RecordingAudio(const FrameClock& clock, int channels = kDefaultChannels);

  int ChannelCount() const override { return static_cast<int>(channels_.size()); }
  void Prepare(const AudioClip&, float) override {}
  void Play(int channel, const AudioClip& clip, float pitch, float gain, bool loop) override;
  void SetGain(int channel, float gain) override;
  void Halt(int channel) override;
  bool IsPlaying(int channel) const override;

  const Channel& ChannelState(int channel) const { return channels_[channel]; }
  // How many channels are playing the named clip now.
  int CountPlaying(std::string_view clipName) const;
  // The first channel playing the named clip, or null.
  const Channel* FindPlaying(std::string_view clipName) const;

 private:
  const FrameClock& clock_;
  std::vector<Channel> channels_;
};

}  // namespace plk
