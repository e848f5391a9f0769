#include "platform/audio/SoundBank.h"

#include <cassert>

#include "platform/audio/SoundSynth.h"

namespace plk {

SoundBank SoundBank::Synthesised(int sampleRate) {
  SoundBank bank;
  for (std::string_view name : SoundSynth::Names()) bank.Add(SoundSynth::Make(name, sampleRate));
  return bank;
}

const AudioClip& SoundBank::Add(AudioClip clip) {
  assert(!Find(clip.Name()) && "two clips with one name");
  clips_.push_back(std::make_unique<AudioClip>(std::move(clip)));
  return *clips_.back();
}

const AudioClip* SoundBank::Find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->Name() == name) return c.get();
  return nullptr;
}

const AudioClip& SoundBank::Get(std::string_view name) const {
  const AudioClip* clip = Find(name);
  assert(clip && "clip not in the bank");
  return *clip;
}

}  // namespace plk
