#include "app/GameSystems.h"

#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderBackend.h"
#include "platform/services/VibrationRecorder.h"
#include "platform/ui/Presentation.h"

namespace plk {

GameSystems InstallGameSystems(Scene& scene, GameBackends backends, glm::ivec2 screenSize) {
  GameSystems systems;
  systems.physics = &scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
  const Presentation p = InstallPresentation(scene, std::move(backends.render), screenSize);
  p.render.GetScreen().SetCurrentResolution(screenSize);
  systems.render = &p.render;
  systems.ui = &p.ui;
  systems.input = &p.input;
  std::unique_ptr<AudioBackend> audio =
      backends.makeAudio ? backends.makeAudio(scene.Clock()) : nullptr;
  if (!audio) audio = std::make_unique<RecordingAudio>(scene.Clock());
  SoundBank sounds = backends.sounds.valid() ? backends.sounds.get() : SoundBank::Synthesised();
  systems.audio =
      &scene.AddSystem(std::make_unique<AudioSystem>(std::move(audio), std::move(sounds)));
  // Registered as the Vibration service the game asks for; the recorder passes requests on.
  systems.vibration = static_cast<VibrationRecorder*>(
      &scene.AddSystem<Vibration>(std::make_unique<VibrationRecorder>(backends.vibrationDevice)));
  return systems;
}

}  // namespace plk
