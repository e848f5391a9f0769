/*
 * Simulates playback by bookkeeping: Play stores a channel's settings and end time, and the
 * queries compare that with the clock when asked, so no update step is needed.
 */
#include "platform/audio/RecordingAudio.h"

#include <cassert>

#include "platform/engine/FrameClock.h"

namespace plk {

RecordingAudio::RecordingAudio(const FrameClock& clock, int channels)
    : clock_(clock), channels_(static_cast<size_t>(channels)) {
  assert(channels > 0);
}

void RecordingAudio::Play(int channel, const AudioClip& clip, float pitch, float gain, bool loop) {
  Channel& c = channels_[channel];
  c.clip = &clip;
  c.pitch = pitch;
  c.gain = gain;
  c.loop = loop;
  c.halted = false;
  // A 2 s clip started at time 10 with pitch 2 ends at 11; IsPlaying ignores this for loops.
  c.endsAt = clock_.UnscaledTime() + clip.Duration() / pitch;
}

void RecordingAudio::SetGain(int channel, float gain) { channels_[channel].gain = gain; }

void RecordingAudio::Halt(int channel) { channels_[channel].halted = true; }

bool RecordingAudio::IsPlaying(int channel) const {
  const Channel& c = channels_[channel];
  return !c.halted && (c.loop || clock_.UnscaledTime() < c.endsAt);
}

int RecordingAudio::CountPlaying(std::string_view clipName) const {
  int n = 0;
  // IsPlaying is tested first: a channel never used has a null clip but starts halted, so its name
  // is not read.
  for (int i = 0; i < ChannelCount(); ++i)
    if (IsPlaying(i) && channels_[i].clip->Name() == clipName) ++n;
  return n;
}

const RecordingAudio::Channel* RecordingAudio::FindPlaying(std::string_view clipName) const {
  for (int i = 0; i < ChannelCount(); ++i)
    if (IsPlaying(i) && channels_[i].clip->Name() == clipName) return &channels_[i];
  return nullptr;
}

}  // namespace plk
