#pragma once
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class Scene;
struct RunUiRefs;

// Burst mode's side of the scene: the colliders that carry the piece through the course while a
// burst lasts (a floor that follows its x, and the lift that raises it as the burst eases out),
// and the offer on the game-over panel.
struct BurstRefs {
  Handle<SceneNode> floor;
  Handle<SceneNode> lift;           // the lower collider, a child of the floor
  Handle<SceneNode> purchasePanel;  // on the game-over panel
};

// Built after the run's interface, whose game manager and game-over panel it fills in.
BurstRefs BuildBurst(Scene& scene, const RunUiRefs& run);

}  // namespace plk
