#pragma once
#include <glm/vec3.hpp>
#include <memory>

#include "game/camera/CameraMover.h"
#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "game/menus/VibrationManager.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/scene/CameraBuilder.h"
#include "game/scene/CourseBuilder.h"
#include "game/scene/PieceBuilder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/VibrationRecorder.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/InputRouter.h"
#include "tests/game/FrameSteps.h"

namespace plk::test {

// The course part of the game scene, headless: the real camera rig, walls, pieces and touch input
// from the game's builders, a game manager and a vibration switch, over the real physics, a null
// renderer, recording audio and an in-memory store. Fixed 60 Hz frames, seeded random.
class PlayScene : public FrameSteps<PlayScene> {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  explicit PlayScene(uint64_t seed = 1) : scene(seed) {
    store = &scene.AddSystem(std::make_unique<PrefsStore>());
    scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
    render = &RenderSystem::Install(scene);
    audio = &scene.AddSystem(
        std::make_unique<AudioSystem>(std::make_unique<RecordingAudio>(scene.Clock())));
    input = &InputRouter::Install(scene);
    vibration = static_cast<VibrationRecorder*>(
        &scene.AddSystem<Vibration>(std::make_unique<VibrationRecorder>()));
    scene.RegisterScene(0, [this](Scene& s) {
      camera = BuildCamera(s);
      course = BuildCourse(s, *camera.mainCamera);
      pieces = BuildPieces(s, audio->Sounds());
      SceneNode* manager = s.CreateNode("Game Manager");
      gm = manager->AddComponent<GameManager>();
      gm->hitSound = audio->Sounds().Find("hit");
      gm->playerDie = audio->Sounds().Find("death");
      s.CreateNode("Vibration Manager")->AddComponent<VibrationManager>();
    });
  }

  // Builds the scene at once; its objects may be changed before their first frame.
  void Load() { scene.LoadScene(0); }

  // What the menu's play control does.
  void StartRun() { gm->gameState = GameManager::GameState::Started; }
  // A finger press on the course, as the window or a script delivers it before a frame.
  int Tap() { return input->PressCourse({540.0f, 1170.0f}); }

  Player* Piece() const { return Player::Instance(scene); }
  Body* PieceBody() const { return Piece() ? Piece()->Node().GetComponent<Body>() : nullptr; }
  // The piece clings to a wall: the Player Parent hangs under a wall's block.
  bool Clinging() const {
    const SceneNode* pp = pieces.playerParent.Get();
    return Piece() && pp && pp->Parent() && pp->Parent()->CompareTag("Wall");
  }
  Wall* ClungWall() const {
    return Clinging() ? pieces.playerParent->Parent()->Parent()->GetComponent<Wall>() : nullptr;
  }
  // Starts the run and waits for the first piece to land on its wall.
  bool StartAndLand() {
    StartRun();
    return RunUntil([this] { return Clinging(); }, 3.0f);
  }

  Scene scene;
  PrefsStore* store = nullptr;
  RenderSystem* render = nullptr;
  AudioSystem* audio = nullptr;
  InputRouter* input = nullptr;
  VibrationRecorder* vibration = nullptr;
  CameraRefs camera;
  CourseRefs course;
  PieceRefs pieces;
  Handle<GameManager> gm;
};

}  // namespace plk::test
