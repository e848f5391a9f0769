#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/GameSystems.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/scene/GameScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/TextLabel.h"
#include "tests/game/FrameSteps.h"

namespace plk::test {

// The whole game scene headless, as the program runs it: the real systems (physics, the null
// renderer on a 1080 x 2340 screen, the UI and input router, recording audio, a vibration
// recorder), a fresh in-memory store, and the scene from BuildGameScene. Frames are 1/60 s, the
// random source seeded; presses and taps go through the input router as a script's would, and
// the platform answers in each frame's step 1 as in the program. Unless told
// otherwise neither network has a video (--ads none), so a death ends the run at once.
class GameSceneFixture : public FrameSteps<GameSceneFixture> {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  static AdSimulation NoVideos() { return {.primary = AdFill::Never, .fallback = AdFill::Never}; }

  // `backends` as the program's (the services' folders, --offline, a drawing back end) and
  // `prefs` the progress store; the defaults keep everything in memory. `screen` is the null
  // renderer's screen size in pixels.
  explicit GameSceneFixture(uint64_t seed = 1, const AdSimulation& ads = NoVideos(),
                            GameBackends backends = {},
                            std::unique_ptr<PrefsStore> prefs = std::make_unique<PrefsStore>(),
                            glm::ivec2 screen = {1080, 2340})
      : scene(seed), systems(InstallGameSystems(scene, std::move(backends), screen, ads)) {
    store = &scene.AddSystem(std::move(prefs));
    scene.RegisterScene(0, [this](Scene& s) { refs = BuildGameScene(s, systems.audio->Sounds()); });
  }

  // A player who has launched the game before and whose launch delay is over: no how-to-play
  // pause and no wait before play.
  void MakeReturningPlayer() {
    store->SetInt("TotalTimesGamePlayed", 1);
    store->SetInt("CanPlay", 1);
  }

  // Builds the scene at once (the first load; later ones come from the game itself).
  void Load() { scene.LoadScene(0); }

  InputRouter::ControlPress Press(std::string_view name) {
    return systems.input->PressControl(name);
  }
  // A finger press on the course, as the window or a script delivers it before a frame.
  int Tap() { return systems.input->PressCourse({540.0f, 1170.0f}); }

  // Loads as a returning player, presses play and waits for the first piece to land.
  bool StartAndLand() {
    MakeReturningPlayer();
    Load();
    Frames(1);
    if (Press("PlayButton") != InputRouter::ControlPress::Pressed) return false;
    return RunUntil([this] { return Clinging(); }, 3.0f);
  }

  GameManager& Gm() const { return *GameManager::Instance(scene); }
  GameManager::GameState State() const { return GameManager::Instance(scene)->gameState; }
  Player* Piece() const { return Player::Instance(scene); }
  // The piece clings: its Player Parent hangs under a wall's block.
  bool Clinging() const {
    const Player* p = Piece();
    const SceneNode* pp = p ? p->Node().Parent() : nullptr;
    return pp && pp->Parent() && pp->Parent()->CompareTag("Wall");
  }
  SceneNode* Find(const char* name) const { return scene.FindNode(name); }
  // The text of the named active label, or "<absent>".
  std::string Label(const char* name) const {
    SceneNode* node = Find(name);
    TextLabel* label = node ? node->GetComponent<TextLabel>() : nullptr;
    return label ? std::string(label->Text()) : "<absent>";
  }

  Scene scene;
  GameSystems systems;
  PrefsStore* store = nullptr;
  GameSceneRefs refs;
};

}  // namespace plk::test
