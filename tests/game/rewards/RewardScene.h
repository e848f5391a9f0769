#pragma once
#include "app/GameSystems.h"
#include "game/rewards/Revive.h"
#include "game/services/AD_Controller.h"
#include "platform/physics/Body.h"
#include "platform/services/SimulatedVideo.h"
#include "tests/game/GameSceneFixture.h"

namespace plk::test {

// The whole game scene with videos to watch: `ads` as --ads would choose it (every load succeeds
// unless told otherwise), the simulated video ended as a script's ad verbs end it.
struct RewardScene : GameSceneFixture {
  explicit RewardScene(const AdSimulation& ads = {}) : GameSceneFixture(1, ads) {}

  SimulatedVideo& Video() const { return *systems.adVideo; }
  AD_Controller& Ad() const { return *AD_Controller::Instance(scene); }
  Revive& Rv() const { return *refs.rewards.revive; }
  float TimeScale() { return scene.Clock().TimeScale(); }
  bool Shows(const char* name) const {
    const SceneNode* node = Find(name);
    return node && node->ActiveInScene();
  }
  // Starts a run and waits for the piece to land and a network to have its first video (a load
  // takes 0.5 s).
  bool StartWithVideo() {
    return StartAndLand() && RunUntil([this] { return Ad().ReviveAdAvailable(); }, 2.0f);
  }
  // The live piece dies where it is, as on a spike.
  void Die() {
    if (Player* piece = Piece()) piece->Kill();
    Frames(1);
  }
  // Presses the named control and lets the press land in a frame.
  bool PressNow(const char* name) {
    const bool pressed = Press(name) == InputRouter::ControlPress::Pressed;
    Frames(1);
    return pressed;
  }
  // The playing video ends as `ad finish` / `ad skip` end it; its answer comes with the next frame.
  void EndVideo(AdResult result) {
    Video().End(result);
    Frames(1);
  }
};

}  // namespace plk::test
