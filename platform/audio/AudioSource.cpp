/*
 * Turns a source's settings and play requests into calls on the scene's AudioSystem, looked up at
 * each use. The source holds no channel itself: the system finds its sounds by the source's id.
 * Volume changes are pushed to sounds already playing, while pitch, loop and priority are read
 * when a sound starts.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"

namespace plk {

AudioSystem* AudioSource::System() const { return GetScene().GetSystem<AudioSystem>(); }

void AudioSource::SetClip(const AudioClip* clip) {
  clip_ = clip;
  // Convert now rather than at the first Play, which may fall in the middle of play.
  if (clip_ && pitch_ != 1.0f)
    if (AudioSystem* audio = System()) audio->Prepare(*clip_, pitch_);
}

void AudioSource::SetVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == volume_) return;
  volume_ = volume;
  if (AudioSystem* audio = System()) audio->SourceVolumeChanged(*this);
}

void AudioSource::SetPitch(float pitch) {
  assert(pitch > 0.0f);
  pitch_ = pitch;
  // Pitch 1 needs no request for the bank's clips, since AudioSystem prepares them at that pitch
  // when it is made.
  if (clip_ && pitch_ != 1.0f)
    if (AudioSystem* audio = System()) audio->Prepare(*clip_, pitch_);
}

void AudioSource::SetPriority(int priority) {
  priority_ = std::clamp(priority, kHighestPriority, kLowestPriority);
}

void AudioSource::Play() {
  if (!clip_ || !IsActiveAndEnabled()) return;
  AudioSystem* audio = System();
  if (!audio) return;
  // Must come before Start: otherwise the old main clip would sound along with the new one, and
  // its channel would not be free for reuse.
  audio->StopMain(*this);
  audio->Start(*this, *clip_, 1.0f, true);
}

void AudioSource::Stop() {
  if (AudioSystem* audio = System()) audio->StopAll(*this);
}

bool AudioSource::IsPlaying() const {
  const AudioSystem* audio = System();
  return audio && audio->IsPlayingMain(*this);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (!clip || !IsActiveAndEnabled()) return;
  if (AudioSystem* audio = System())
    audio->Start(*this, *clip, std::clamp(volumeScale, 0.0f, 1.0f), false);
}

void AudioSource::Enabled() {
  if (loaded_) return;
  // Set even when playOnLoad_ is false, so turning that on after the first activation starts
  // nothing, and enabling the source again does not replay the clip.
  loaded_ = true;
  if (playOnLoad_) Play();
}

void AudioSource::Disabled() { Stop(); }

}  // namespace plk
