#pragma once
#include <memory>
#include <string_view>

#include "game/levels/LevelManager.h"
#include "game/menus/GameMenu.h"
#include "game/run/GameManager.h"
#include "game/scene/CameraBuilder.h"
#include "game/scene/MenuBuilder.h"
#include "game/scene/RunUiBuilder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Scene.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Presentation.h"
#include "platform/ui/TextLabel.h"
#include "tests/game/FrameSteps.h"

namespace plk::test {

// The menu and run interface headless: the null renderer on a 1080 x 2340 screen, the UI and input
// router, a fresh in-memory store, recording audio, and the scene built by the camera, run and
// menu builders. Presses go through the input router as a script's would; frames are 1/60 s.
class RunUiScene : public FrameSteps<RunUiScene> {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  RunUiScene() : io(InstallPresentation(scene)) {
    store = &scene.AddSystem(std::make_unique<PrefsStore>());
    audio = &scene.AddSystem(
        std::make_unique<AudioSystem>(std::make_unique<RecordingAudio>(scene.Clock())));
    scene.RegisterScene(0, [this](Scene& s) {
      camera = BuildCamera(s);
      run = BuildRunUi(s, audio->Sounds(), *camera.mainCamera);
      menu = BuildMenu(s, run);
    });
  }

  // A player who has launched the game before and whose launch delay is over: no how-to-play
  // pause and no wait before play.
  void MakeReturningPlayer() {
    store->SetInt("TotalTimesGamePlayed", 1);
    store->SetInt("CanPlay", 1);
  }

  void Load() { scene.LoadScene(0); }
  InputRouter::ControlPress Press(std::string_view name) { return io.input.PressControl(name); }

  // Loads, lets the menu run a frame and presses play.
  void StartRun() {
    Load();
    Frames(1);
    Press("PlayButton");
    Frames(1);
  }

  GameManager& Gm() const { return *GameManager::Instance(scene); }
  LevelManager& Lm() const { return *run.levelManager; }
  SceneNode* Find(const char* name) const { return scene.FindNode(name); }
  // The text of the named active label, or "<absent>".
  std::string Label(const char* name) const {
    SceneNode* node = Find(name);
    TextLabel* label = node ? node->GetComponent<TextLabel>() : nullptr;
    return label ? std::string(label->Text()) : "<absent>";
  }

  Scene scene{1};
  Presentation io;
  PrefsStore* store = nullptr;
  AudioSystem* audio = nullptr;
  CameraRefs camera;
  RunUiRefs run;
  MenuRefs menu;
};

}  // namespace plk::test
