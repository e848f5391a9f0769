#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneSystem.h"

namespace plk {

class AudioSource;

// The scene's audio: owns the clips and the back end, hands channels to the sources' sounds and
// applies the global volume on top of every source. Added once with Scene::AddSystem; it outlives
// scene loads, so the global volume and the clips do too.
//
// A sound's gain is global volume x source volume x one-shot scale. When every channel is busy, a
// new sound takes the channel of the least important sound playing (highest priority number, a
// one-shot before a loop, then the oldest) if that one is not more important than itself;
// otherwise it is dropped. Every play is counted per clip name, dropped or muted ones too.
class AudioSystem final : public SceneSystem {
 public:
  using PlayCounts = std::map<std::string, int, std::less<>>;

  // Prepares every clip of the bank at pitch 1 on the back end.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend,
                       SoundBank sounds = SoundBank::Synthesised());

  const SoundBank& Sounds() const { return sounds_; }
  AudioBackend& Backend() const { return *backend_; }

  // Global volume in [0, 1] (clamped); changes every playing sound at once.
  float Volume() const { return volume_; }
  void SetVolume(float volume);

  // Plays started so far, per clip name.
  const PlayCounts& SoundsPlayed() const { return played_; }
  int PlayCount(std::string_view clipName) const;

 private:
  friend class AudioSource;

  // What a channel was last given; `source` is null when it was released.
  struct Voice {
    ObjectId source;
    float sourceVolume = 1.0f;
    float scale = 1.0f;
    int priority = 0;
    bool loop = false;
    bool main = false;  // started by Play rather than PlayOneShot
    uint64_t serial = 0;
  };

  // For AudioSource: the source must be active and `clip` set.
  void Start(const AudioSource& source, const AudioClip& clip, float scale, bool main);
  void StopMain(const AudioSource& source);
  void StopAll(const AudioSource& source);
  bool IsPlayingMain(const AudioSource& source) const;
  void SourceVolumeChanged(const AudioSource& source);
  void Prepare(const AudioClip& clip, float pitch) { backend_->Prepare(clip, pitch); }

  int PickChannel(int priority) const;
  float Gain(const Voice& v) const { return volume_ * v.sourceVolume * v.scale; }

  SoundBank sounds_;
  std::unique_ptr<AudioBackend> backend_;  // closes before the clips go
  std::vector<Voice> voices_;              // one per channel
  PlayCounts played_;
  // A count for each of the bank's clips not played yet, made with the system: a clip's first
  // play (the first wall struck in play) moves its count into played_ instead of building one.
  std::vector<PlayCounts::node_type> unplayed_;
  float volume_ = 1.0f;
  uint64_t serial_ = 0;
};

}  // namespace plk
