#pragma once
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class AD_Controller;
class Earn2xTimer;
class Revive;
class ReviveTimer;
class Scene;
class SoundBank;
struct MenuRefs;
struct RunUiRefs;

// The second chances and the video rewards: the ad controller with its event handler (kept across
// loads), the revive flow with its offer panel and countdown, the earn-double offer at game over,
// and the plus signs beside the menu's and the shop's diamond balance.
struct RewardsRefs {
  Handle<AD_Controller> adController;
  Handle<Revive> revive;
  Handle<SceneNode> revivePanel;
  Handle<ReviveTimer> reviveTimer;
  Handle<SceneNode> earn2xPanel;
  Handle<Earn2xTimer> earn2xTimer;
};

// Built after the run's interface and the menu, whose game manager and balance read-outs it wires.
RewardsRefs BuildRewards(Scene& scene, const SoundBank& sounds, const RunUiRefs& run,
                         const MenuRefs& menu);

}  // namespace plk
