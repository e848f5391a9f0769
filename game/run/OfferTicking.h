#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// The ticking of a video offer, shared by the revive and earn-double offers: started once per
// scene load when its panel first shows (`started` remembers it), and silenced only while neither
// its own panel nor the other offer's shows, so one offer's end never cuts the other's ticking.
inline void OfferTicking(AudioSource& ticking, const SceneNode& panel, const SceneNode* other,
                         bool& started) {
  if (panel.ActiveInScene()) {
    if (!started) {
      ticking.Play();
      ticking.SetVolume(1.0f);
      started = true;
    }
    return;
  }
  if (other && !other->ActiveInScene()) ticking.SetVolume(0.0f);
}

}  // namespace plk
