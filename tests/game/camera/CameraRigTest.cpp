#include <gtest/gtest.h>

#include <memory>

#include "game/camera/CameraEnd.h"
#include "game/camera/CameraFarEnd.h"
#include "game/camera/CameraMover.h"
#include "game/camera/Follow.h"
#include "game/player/PlayerSkins.h"
#include "game/run/GameManager.h"
#include "game/scene/CameraBuilder.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PrefsStore.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/game/player/PlayScene.h"

namespace plk::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The camera rig alone with a game manager, on a null renderer.
struct RigScene {
  Scene scene;
  RenderSystem* render = nullptr;
  CameraRefs rig;
  Handle<GameManager> gm;

  RigScene() {
    scene.AddSystem(std::make_unique<PrefsStore>());
    render = &RenderSystem::Install(scene);
    scene.RegisterScene(0, [this](Scene& s) {
      rig = BuildCamera(s);
      gm = s.CreateNode("Game Manager")->AddComponent<GameManager>();
    });
    scene.LoadScene(0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kDt);
  }
  float HalfWidth() const {
    const glm::ivec2 size = render->GetScreen().Size();
    return rig.camera->orthographicSize * static_cast<float>(size.x) / static_cast<float>(size.y);
  }
  float CamX() const { return rig.mainCamera->Position().x; }
};

TEST(CameraMover, SpeedRampsSmoothlyTowardButNeverPastPointFour) {
  RigScene s;
  s.Frames(10);
  EXPECT_FLOAT_EQ(s.rig.mover->camSpeed, 0.2f);  // nothing moves before the run
  EXPECT_FLOAT_EQ(s.CamX(), 0.0f);
  s.gm->gameState = GameManager::GameState::Started;

  float previous = 0.2f;
  double travelled = 0.0;
  for (int frame = 1; frame <= 600 * 60; ++frame) {
    const float x0 = s.CamX();
    s.Frames(1);
    const float speed = s.rig.mover->camSpeed;
    ASSERT_LE(speed, 0.4f) << "frame " << frame;
    ASSERT_GE(speed, previous) << "frame " << frame;
    travelled += s.CamX() - x0;
    ASSERT_NEAR(s.CamX() - x0, speed * kDt, 1e-5f);
    previous = speed;
    // Critically damped over 60 s: (1 + t/30) e^(-t/30) of the increase is still to come.
    if (frame == 60 * 60) {
      EXPECT_NEAR((0.4f - speed) / 0.2f, 0.406f, 0.01f);
    }
    if (frame == 120 * 60) {
      EXPECT_NEAR((0.4f - speed) / 0.2f, 0.092f, 0.01f);
    }
  }
  EXPECT_GT(s.rig.mover->camSpeed, 0.399f);
  EXPECT_GT(travelled, 0.2 * 600.0);
}

TEST(CameraMarkers, SitAtTheirFractionsOfTheViewAndKeepANegativeOffset) {
  RigScene s;
  // A near marker given a negative offset in the scene keeps it.
  s.rig.nearMarker->GetComponent<CameraEnd>()->offset.x = -1.5f;
  s.Frames(1);
  // The rear marker is in place before the run starts.
  const float half = s.HalfWidth();
  EXPECT_NEAR(s.rig.rearMarker->Position().x, -half, 1e-5f);
  s.gm->gameState = GameManager::GameState::Started;
  s.Frames(120);
  // Following a camera moving at about 0.2 units per second with 0.1 s of smoothing, the markers
  // trail their places by about 0.02.
  constexpr float kLag = 0.03f;
  const float cam = s.CamX();
  EXPECT_FLOAT_EQ(s.rig.nearMarker->GetComponent<CameraEnd>()->offset.x, -1.5f);
  EXPECT_NEAR(s.rig.nearMarker->Position().x, cam - 1.5f, kLag);
  EXPECT_NEAR(s.rig.farMarker->Position().x, cam + 1.25f * half, kLag);
  EXPECT_NEAR(s.rig.rearMarker->Position().x, cam - half, kLag);

  // A wider screen moves the far marker out; the rear marker keeps the offset it took at start.
  s.render->GetScreen().SetSize({1080, 1920});
  s.Frames(60);
  const float wider = s.HalfWidth();
  ASSERT_GT(wider - half, 0.5f);
  EXPECT_NEAR(s.rig.farMarker->Position().x, s.CamX() + 1.25f * wider, kLag);
  EXPECT_NEAR(s.rig.rearMarker->Position().x, s.CamX() - half, kLag);
}

TEST(CameraMarkers, AFollowerWithoutTargetStaysPut) {
  RigScene s;
  s.rig.farMarker->GetComponent<CameraFarEnd>()->target.Reset();
  const glm::vec3 at = s.rig.farMarker->Position();
  s.gm->gameState = GameManager::GameState::Started;
  s.Frames(120);
  EXPECT_EQ(s.rig.farMarker->Position(), at);
}

// The whole game: the markers stand at their rest places from the scene's first frame, so when
// the run starts and the first piece falls onto its wall by the view's centre, nothing is ahead of
// the near marker and the camera stays on its rig, with no catch-up, until the piece has landed.
TEST(CameraMarkers, StandAtRestFromTheFirstFrameSoARunStartsWithoutALurch) {
  GameSceneFixture g;
  g.MakeReturningPlayer();
  g.Load();
  g.Frames(1);
  const CameraRefs& rig = g.refs.camera;
  const Camera& cam = *rig.camera;
  const float half = cam.orthographicSize * cam.Aspect();
  const float camX = rig.mainCamera->Position().x;
  EXPECT_NEAR(rig.nearMarker->Position().x, camX + 0.7f * half, 1e-5f);
  EXPECT_NEAR(rig.farMarker->Position().x, camX + 1.25f * half, 1e-5f);
  EXPECT_NEAR(rig.rearMarker->Position().x, camX - half, 1e-5f);

  ASSERT_EQ(g.Press("PlayButton"), InputRouter::ControlPress::Pressed);
  ASSERT_TRUE(g.RunUntil(
      [&] {
        EXPECT_EQ(rig.mainCamera->LocalPosition().x, 0.0f) << "a catch-up moved the camera";
        if (const Player* piece = g.Piece()) {
          EXPECT_LT(piece->Node().Position().x, rig.nearMarker->Position().x);
        }
        return g.Clinging();
      },
      3.0f));
}

TEST(CameraCatchUp, APieceAheadOfTheNearMarkerPullsTheCameraToTheFarMarker) {
  PlayScene s;
  s.Load();
  // The first piece falls onto the fourth wall, right of the near marker.
  s.pieces.skins->playerInstantiateOffset = {2.0f, 8.8f, 0.0f};
  s.StartRun();
  ASSERT_TRUE(s.RunUntil([&] { return s.Piece() != nullptr; }, 1.0f));
  const float pieceX = s.Piece()->Node().Position().x;
  ASSERT_GT(pieceX, s.camera.nearMarker->Position().x);

  float lastFarX = 0.0f;
  ASSERT_TRUE(s.RunUntil(
      [&] {
        if (s.Piece()->Node().Position().x <= s.camera.nearMarker->Position().x) return true;
        lastFarX = s.camera.farMarker->Position().x;
        return false;
      },
      3.0f));
  // Each frame the piece was ahead started a 1 s tween to the far marker's place of that frame;
  // the last one ends there (the rig's scroll adds a hundredth of a unit after it).
  s.Seconds(1.05f);
  EXPECT_NEAR(s.camera.mainCamera->Position().x, lastFarX, 0.03f);
  EXPECT_GT(lastFarX, pieceX);
  EXPECT_LT(s.Piece()->Node().Position().x, s.camera.nearMarker->Position().x);
}

}  // namespace
}  // namespace plk::test
