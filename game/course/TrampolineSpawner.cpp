/*
 * Adds a bounce sound to the shared row pool; without a clip or a live source, playing it does
 * nothing.
 */
#include "game/course/TrampolineSpawner.h"

#include "game/run/OneShotSource.h"
#include "platform/audio/AudioSource.h"

namespace plk {

void TrampolineSpawner::Started() {
  RowPool::Started();
  bounceSource = &OneShotSource(Node());
}

void TrampolineSpawner::PlayBounceClip() {
  AudioSource* source = bounceSource.Get();
  if (bounceAudioClip && source) source->PlayOneShot(bounceAudioClip, bounceAudioClipVolume);
}

}  // namespace plk
