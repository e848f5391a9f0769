#pragma once
#include "game/scene/BurstBuilder.h"
#include "game/scene/CameraBuilder.h"
#include "game/scene/CourseBuilder.h"
#include "game/scene/FractureBuilder.h"
#include "game/scene/MenuBuilder.h"
#include "game/scene/MetaBuilder.h"
#include "game/scene/PerfectHitBuilder.h"
#include "game/scene/PieceBuilder.h"
#include "game/scene/RewardsBuilder.h"
#include "game/scene/RowBuilder.h"
#include "game/scene/RunUiBuilder.h"
#include "game/scene/ShopBuilder.h"

namespace plk {

class Scene;
class SoundBank;

// What each area builder returned, for the program and for tests.
struct GameSceneRefs {
  CameraRefs camera;
  CourseRefs course;
  RowRefs rows;
  PieceRefs pieces;
  RunUiRefs run;
  BurstRefs burst;
  MenuRefs menu;
  ShopRefs shop;
  MetaRefs meta;
  PerfectHitRefs perfectHits;
  RewardsRefs rewards;
};

// Builds the one game scene (build index 0): the camera rig first (the course, the effects and
// the canvases hang on its main camera), then the course, the pieces, the run's interface and the
// menu over it, the second chances and video rewards, and wires what one area needs from another.
// The scene must already have the systems the game uses (physics, rendering with the UI and input
// router, audio, vibration and the progress store).
GameSceneRefs BuildGameScene(Scene& scene, const SoundBank& sounds);

}  // namespace plk
