#include "game/course/TrampolineSpawner.h"

#include "game/course/RowPool.h"
#include "game/course/Trampoline.h"
#include "game/run/OneShotSource.h"
#include "platform/audio/AudioSource.h"

namespace plk {

void TrampolineSpawner::Started() {
  InitTrampolinePool();
  if (!trampolinePool.empty()) Instance = this;
  _aS = &OneShotSource(Node());
}

void TrampolineSpawner::InitTrampolinePool() {
  RowPool::Collect(GetScene(), trampolinePool);
  SortTrampolinePool();
}

void TrampolineSpawner::SortTrampolinePool() {
  RowPool::SortByX(trampolinePool);
  if (trampolinePool.empty()) return;
  frontTrampoline = trampolinePool.front();
  lastTrampoline = trampolinePool.back();
}

void TrampolineSpawner::SendTrampolineBack(Trampoline* _trampoline) {
  SceneNode& row = _trampoline->Node();
  RowPool::PlaceBeyond(row, lastTrampoline->Node(), offsetBetweenSuccessiveTrampolines);
  for (SceneNode* part : row.Children()) part->SetActive(true);
  SortTrampolinePool();
}

void TrampolineSpawner::PlayBounceClip() {
  AudioSource* source = _aS.Get();
  if (bounceAudioClip && source) source->PlayOneShot(bounceAudioClip, bounceAudioClipVolume);
}

}  // namespace plk
