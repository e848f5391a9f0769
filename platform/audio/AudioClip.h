#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plk {

// A named sound: 16-bit PCM, mono or stereo, frames interleaved. Clips are assets: they are made at
// start-up and live as long as the SoundBank that holds them, so sources refer to them by pointer.
class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  // A clip known by its length alone, with no samples: what a run with no device to play on needs.
  AudioClip(std::string name, int sampleRate, int channels, size_t frames);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  const std::vector<int16_t>& Samples() const { return samples_; }
  size_t FrameCount() const { return frames_; }
  // Length in seconds when played at pitch 1.
  float Duration() const;

  // A copy at another rate and channel count, played `pitch` times faster (and higher). Linear
  // interpolation; mono is spread to every channel, stereo folded to mono by averaging. A clip
  // without samples gives one without samples, of the length the copy would have.
  AudioClip Resampled(int sampleRate, int channels, float pitch) const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<int16_t> samples_;
  size_t frames_;
};

}  // namespace plk
