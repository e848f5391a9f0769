#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace plk {

class AudioSystem;

// Plays clips from its node: one main clip (Play / Stop, optionally looped) and any number of
// one-shots on top of it. Sounds go through the scene's AudioSystem; with none, a source is mute.
// Only an active source plays: deactivating or destroying it stops all its sounds.
class AudioSource final : public Component {
 public:
  static constexpr int kHighestPriority = 0;
  static constexpr int kLowestPriority = 256;
  static constexpr int kDefaultPriority = 128;

  const AudioClip* Clip() const { return clip_; }
  // The clip Play starts; takes effect at the next Play.
  void SetClip(const AudioClip* clip);
  // In [0, 1] (clamped); applies at once to every sound of this source, looped ones included.
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  // Whether Play's clip repeats; takes effect at the next Play.
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Play the clip the first time the source becomes active.
  bool PlayOnLoad() const { return playOnLoad_; }
  void SetPlayOnLoad(bool playOnLoad) { playOnLoad_ = playOnLoad; }
  // Speed and pitch factor (> 0) of sounds started from now on.
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  // 0 (most important) to 256; decides who keeps a channel when all are busy.
  int Priority() const { return priority_; }
  void SetPriority(int priority);

  // Starts the clip from its beginning, replacing this source's previous main clip (one-shots
  // carry on). Nothing happens without a clip or while the source is inactive.
  void Play();
  // Stops every sound of this source.
  void Stop();
  // Whether the clip started by Play is still sounding.
  bool IsPlaying() const;
  // Plays `clip` once at Volume() x `volumeScale` (in [0, 1]), overlapping whatever this source
  // already plays. Nothing happens for a null clip or while the source is inactive.
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);

  // The first activation plays the clip when PlayOnLoad is set.
  void Enabled() override;
  // Stops every sound of this source.
  void Disabled() override;

 private:
  AudioSystem* System() const;

  const AudioClip* clip_ = nullptr;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  int priority_ = kDefaultPriority;
  bool loop_ = false;
  bool playOnLoad_ = true;
  bool loaded_ = false;  // has been active once
};

}  // namespace plk
