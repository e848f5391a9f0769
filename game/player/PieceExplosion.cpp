/*
 * Counts scaled frame time from each enabling and deactivates its own node when lifetime is
 * reached.
 */
#include "game/player/PieceExplosion.h"

#include "platform/engine/FrameClock.h"
#include "platform/engine/SceneNode.h"

namespace plk {

void PieceExplosion::Enabled() { shown_ = 0.0f; }

void PieceExplosion::EveryFrame() {
  shown_ += Clock().DeltaTime();
  if (shown_ >= lifetime) Node().SetActive(false);
}

}  // namespace plk
