#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "game/camera/CameraStart.h"
#include "game/run/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/PrefsStore.h"
#include "tests/game/FrameSteps.h"

namespace plk::test {

// A small headless scene for the course's rows: an in-memory store, real physics, recording audio,
// a game manager and a bare rear marker that the test moves by hand. `build` adds the objects
// under test when the scene loads. Fixed 50 Hz frames, one physics step each.
class RowScene : public FrameSteps<RowScene> {
 public:
  static constexpr float kDt = Scene::kFixedStep;

  explicit RowScene(uint64_t seed = 1) : scene(seed) {
    store = &scene.AddSystem(std::make_unique<PrefsStore>());
    scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
    audio = &scene.AddSystem(
        std::make_unique<AudioSystem>(std::make_unique<RecordingAudio>(scene.Clock())));
  }

  // Stores the level (and burst mode), then builds the scene with `build`.
  void Load(int level, std::function<void(Scene&)> build, bool burst = false) {
    store->SetInt("Level", level);
    store->SetInt("BurstMode", burst ? 1 : 0);
    scene.RegisterScene(0, [this, build = std::move(build)](Scene& s) {
      gm = s.CreateNode("Game Manager")->AddComponent<GameManager>();
      rear = s.CreateNode("Camera Start");
      rear->SetPosition(glm::vec3(-100.0f, 0.0f, 0.0f));
      rear->AddComponent<CameraStart>();
      build(s);
    });
    scene.LoadScene(0);
  }

  void StartRun() { gm->gameState = GameManager::GameState::Started; }
  void SetLevel(int level) { store->SetInt("Level", level); }
  void MoveRearTo(float x) { rear->SetPosition(glm::vec3(x, 0.0f, 0.0f)); }

  Scene scene;
  PrefsStore* store = nullptr;
  AudioSystem* audio = nullptr;
  Handle<GameManager> gm;
  Handle<SceneNode> rear;
};

}  // namespace plk::test
