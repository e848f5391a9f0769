#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class AudioClip;
class AudioSource;
class Trampoline;

// The trampoline pool: every trampoline of the scene, ordered by x along the course; a trampoline
// the view has left behind is moved one spacing beyond the foremost. It also plays the bounce from
// one shared source, so overlapping bounces do not cut each other off.
class TrampolineSpawner final : public Component {
 public:
  // The live pool, set once it is built with at least one trampoline; absent after a reload.
  static inline Handle<TrampolineSpawner> Instance;

  const AudioClip* bounceAudioClip = nullptr;
  float bounceAudioClipVolume = 0.67f;  // 0..1
  Handle<AudioSource> _aS;              // on this object; made at Started when missing
  // x spacing of a recycled trampoline beyond the foremost.
  float offsetBetweenSuccessiveTrampolines = 2.0f;
  std::vector<Handle<Trampoline>> trampolinePool;  // every active one at Started, by world x
  Handle<Trampoline> frontTrampoline;              // the rearmost
  Handle<Trampoline> lastTrampoline;               // the foremost

  // Once, when first active: builds the pool, claims Instance when it holds a trampoline, and
  // takes (or adds) this object's audio source, silent on load and not looping.
  void Started() override;

  // Fills the pool with every active trampoline of the scene and sorts it.
  void InitTrampolinePool();
  // Stable exchange sort by world x; refreshes frontTrampoline and lastTrampoline.
  void SortTrampolinePool();
  // Moves `_trampoline` one spacing beyond the foremost, reactivates its parts and re-sorts.
  void SendTrampolineBack(Trampoline* _trampoline);
  // One bounce sound, on top of any still sounding.
  void PlayBounceClip();
};

}  // namespace plk
