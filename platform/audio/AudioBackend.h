#pragma once
#include "platform/audio/AudioClip.h"

namespace plk {

// Where sounds go: a fixed set of channels, each playing at most one clip. The AudioSystem decides
// which channel a sound takes and at what gain; a back end only plays. Main thread only.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // How many sounds can play at once; fixed for the back end's life.
  virtual int ChannelCount() const = 0;
  // Readies `clip` at `pitch` so that playing it later allocates nothing. Called at load time;
  // playing a pair that was never prepared still works, preparing it then.
  virtual void Prepare(const AudioClip& clip, float pitch) = 0;
  // Starts `clip` on `channel` from its beginning, replacing whatever the channel played.
  // `gain` is in [0, 1]; a looped clip repeats until halted.
  virtual void Play(int channel, const AudioClip& clip, float pitch, float gain, bool loop) = 0;
  // Changes the gain of what the channel plays, at once.
  virtual void SetGain(int channel, float gain) = 0;
  virtual void Halt(int channel) = 0;
  // False once the channel's clip has ended or was halted.
  virtual bool IsPlaying(int channel) const = 0;
};

}  // namespace plk
