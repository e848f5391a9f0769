/*
 * Runs the area builders one after another and gathers what each returns in one struct, which
 * later builders take their inputs from.
 */
#include "game/scene/GameScene.h"

#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"

namespace plk {

// The calls can't be reordered freely, as each reads fields of refs filled by earlier ones.
// BuildMenu copies the run's panels into the menu, and BuildMeta dereferences the run's game
// manager and the menu's panel without a null check, so both must exist by then.
GameSceneRefs BuildGameScene(Scene& scene, const SoundBank& sounds) {
  GameSceneRefs refs;
  refs.camera = BuildCamera(scene);
  SceneNode& mainCamera = *refs.camera.mainCamera;
  refs.course = BuildCourse(scene, mainCamera);
  refs.rows = BuildRows(scene, sounds, refs.course);
  BuildBreakables(scene, refs.course, refs.rows);
  refs.pieces = BuildPieces(scene, sounds);
  refs.run = BuildRunUi(scene, sounds, mainCamera);
  refs.burst = BuildBurst(scene, refs.run);
  refs.menu = BuildMenu(scene, refs.run);
  refs.shop = BuildShop(scene, refs.menu, refs.pieces, refs.run);
  refs.rewards = BuildRewards(scene, sounds, refs.run, refs.menu);
  refs.meta = BuildMeta(scene, refs.run, refs.menu);
  refs.perfectHits = BuildPerfectHits(scene, *refs.run.inGameMenu);
  WirePerfectHits(refs.perfectHits, refs.course);

  // The menu's rate panel is the prompt the game manager keeps hidden during a run.
  refs.run.gameManager->ratePanel = refs.menu.ratePanel;
  return refs;
}

}  // namespace plk
