#pragma once
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace plk {

// Makes the game's sounds from oscillators, noise, envelopes and pitch glides, so the game ships
// no sample files. Every clip is mono, peaks well below full scale and starts and ends at silence
// (the ticking loop repeats without a click). The same name always gives the same samples.
class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  // The clips it makes: tap, hit, perfectHit, death, levelUp, bounce, countdownTick, ticking
  // (a one-second loop), burstHit, buttonClick.
  static std::span<const std::string_view> Names();
  // The named clip; the name must be one of Names().
  static AudioClip Make(std::string_view name, int sampleRate = kSampleRate);
  // The same clip by its length alone, nothing synthesised.
  static AudioClip Length(std::string_view name, int sampleRate = kSampleRate);
};

}  // namespace plk
