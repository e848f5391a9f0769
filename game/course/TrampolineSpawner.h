#pragma once
#include "game/course/RowPool.h"
#include "game/course/Trampoline.h"

namespace plk {

class AudioClip;
class AudioSource;

// The trampoline pool: every trampoline of the scene, ordered by x along the course. It also plays
// the bounce from one shared source, so overlapping bounces do not cut each other off.
class TrampolineSpawner final : public RowPool<TrampolineSpawner, Trampoline> {
 public:
  const AudioClip* bounceAudioClip = nullptr;
  float bounceAudioClipVolume = 0.67f;  // 0..1
  Handle<AudioSource> bounceSource;     // on this object; made at Started when missing
  // The pool by its own name, for the colour themes.
  SceneVector<Handle<Trampoline>>& trampolinePool = rows;

  // Once, when first active: builds the pool and claims Instance as every pool does, then takes
  // (or adds) this object's audio source, silent on load and not looping.
  void Started() override;

  void InitTrampolinePool() { InitPool(); }
  void SortTrampolinePool() { SortPool(); }
  void SendTrampolineBack(Trampoline* _trampoline) { SendBack(*_trampoline); }
  // One bounce sound, on top of any still sounding.
  void PlayBounceClip();
};

}  // namespace plk
