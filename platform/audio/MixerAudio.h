#pragma once
#include <iosfwd>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace plk {

class FrameClock;

// The desktop back end on SDL2_mixer: each channel is a mixer channel with its own volume.
// Clips are converted to the device's rate and channel count (and resampled for pitches other
// than 1) once, when first prepared, and kept until the back end closes. One at a time. On the
// desktop it is a module of its own the program loads when it opens a window (MixerAudioModule.h).
class MixerAudio final : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kSampleRate = 44100;

  // Opens the default audio device. When none can be had, writes one line to `log` and returns a
  // silent RecordingAudio on `clock`, so the game runs on without sound.
  static std::unique_ptr<AudioBackend> OpenOrSilent(const FrameClock& clock, std::ostream& log);
  // The same, logging to stderr.
  static std::unique_ptr<AudioBackend> OpenOrSilent(const FrameClock& clock);
  // The same from a thread other than the main one: stderr is left alone and ALSA, the one
  // library that prints while SDL probes, is told to keep quiet instead.
  static std::unique_ptr<AudioBackend> OpenOrSilentOffMain(const FrameClock& clock,
                                                           std::ostream& log);

  ~MixerAudio() override;

  int ChannelCount() const override { return kChannels; }
  void Prepare(const AudioClip& clip, float pitch) override;
  void Play(int channel, const AudioClip& clip, float pitch, float gain, bool loop) override;
  void SetGain(int channel, float gain) override;
  void Halt(int channel) override;
  bool IsPlaying(int channel) const override;

 private:
  // A clip converted for the device; `pcm` owns the samples the chunk points into.
  struct Converted {
    const AudioClip* source;
    float pitch;
    AudioClip pcm;
    Mix_Chunk* chunk;
  };

  // `quietStderr` sends stderr away while SDL probes; only the main thread may ask for it.
  static std::unique_ptr<AudioBackend> Open(const FrameClock& clock, std::ostream& log,
                                            bool quietStderr);
  MixerAudio(int deviceRate, int deviceChannels);
  Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);

  int deviceRate_;
  int deviceChannels_;
  std::vector<Converted> converted_;
};

}  // namespace plk
