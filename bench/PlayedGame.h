#pragma once
#include <memory>

#include "app/Bot.h"
#include "app/GameSystems.h"
#include "app/RouterInput.h"
#include "game/scene/GameScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PrefsStore.h"

namespace plk::bench {

// The game as the program runs it headless (the real systems, a fresh in-memory store, 60 Hz),
// played by the bot through the input router. `backend` draws; null draws nothing.
class PlayedGame {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  explicit PlayedGame(uint64_t seed, std::unique_ptr<RenderBackend> backend = nullptr,
                      glm::ivec2 screen = {1080, 2340})
      : scene(seed),
        systems(MakeSystems(scene, std::move(backend), screen)),
        hands(*systems.input, systems.render->GetScreen()),
        bot(scene, hands) {
    store = &scene.AddSystem(std::make_unique<PrefsStore>());
    // A returning player: no launch delay, no how-to-play pause.
    store->SetInt("TotalTimesGamePlayed", 1);
    store->SetInt("CanPlay", 1);
    const AudioSystem* audio = systems.audio;
    scene.RegisterScene(0, [audio](Scene& s) { BuildGameScene(s, audio->Sounds()); });
    scene.LoadScene(0);
  }

  // The bot looks and acts (step 1), then the frame runs.
  void Frame() {
    bot.Act();
    scene.RunFrame(kDt);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kDt); ++i) Frame();
  }

  Scene scene;
  GameSystems systems;
  PrefsStore* store = nullptr;
  RouterInput hands;
  Bot bot;

 private:
  static GameSystems MakeSystems(Scene& scene, std::unique_ptr<RenderBackend> backend,
                                 glm::ivec2 screen) {
    GameBackends backends;
    backends.render = std::move(backend);
    return InstallGameSystems(scene, std::move(backends), screen);
  }
};

}  // namespace plk::bench
