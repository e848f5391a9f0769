#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// The source a component plays its one-shots from: the node's own, added on first need, never
// replaying on load and never looping.
inline AudioSource& OneShotSource(SceneNode& node) {
  AudioSource* source = node.GetComponent<AudioSource>();
  if (!source) source = node.AddComponent<AudioSource>();
  source->SetPlayOnLoad(false);
  source->SetLoop(false);
  return *source;
}

}  // namespace plk
