#pragma once
#include <functional>
#include <future>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/render/RenderBackend.h"

namespace plk {

class AudioSystem;
class FrameClock;
class InputRouter;
class PhysicsWorld;
class RenderSystem;
class Scene;
class UiSystem;
class Vibration;
class VibrationRecorder;

// The systems the game's scene runs on, as installed on one scene.
struct GameSystems {
  PhysicsWorld* physics = nullptr;
  RenderSystem* render = nullptr;
  UiSystem* ui = nullptr;
  InputRouter* input = nullptr;
  AudioSystem* audio = nullptr;
  VibrationRecorder* vibration = nullptr;  // counts requests for the state dump
};

// The back ends a run uses; what is left null gets the headless one (the null renderer, recording
// audio, no vibration motor).
struct GameBackends {
  std::unique_ptr<RenderBackend> render;
  // Made on the scene's clock (a silent fallback counts time on it).
  std::function<std::unique_ptr<AudioBackend>(const FrameClock&)> makeAudio;
  Vibration* vibrationDevice = nullptr;  // outlives the scene
  // The clips, when made ahead on another thread; synthesised on the spot otherwise.
  std::future<SoundBank> sounds;
};

// Installs physics, rendering with the UI and the input router, audio and vibration on `scene`
// before anything is built in it, on a screen of `screenSize` pixels whose display resolution is
// the same (a window sets its own as it opens). The progress store is the runner's to add.
GameSystems InstallGameSystems(Scene& scene, GameBackends backends, glm::ivec2 screenSize);

}  // namespace plk
