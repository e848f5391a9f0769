#pragma once
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"

namespace plk {

// The game's clips by name. A clip's address stays the same for the bank's life, so sources and
// game components keep plain pointers to clips.
class SoundBank {
 public:
  // Every clip SoundSynth makes, synthesised now.
  static SoundBank Synthesised(int sampleRate = SoundSynth::kSampleRate);
  // The same clips by their lengths alone, no samples: what a run that plays no sound needs.
  static SoundBank Lengths(int sampleRate = SoundSynth::kSampleRate);
  // The same clips, read from the copy in `cacheFolder` when this build made it and it is intact;
  // otherwise synthesised and the copy written for the next launch.
  static SoundBank Cached(const std::filesystem::path& cacheFolder,
                          int sampleRate = SoundSynth::kSampleRate);

  // Takes the clip; its name must not be in the bank yet.
  const AudioClip& Add(AudioClip clip);
  // The named clip, or null.
  const AudioClip* Find(std::string_view name) const;
  // The named clip, which must be in the bank.
  const AudioClip& Get(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioClip>>& Clips() const { return clips_; }

 private:
  std::vector<std::unique_ptr<AudioClip>> clips_;
};

}  // namespace plk
