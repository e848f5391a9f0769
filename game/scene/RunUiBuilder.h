#pragma once
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class GameManager;
class FlashNote;
class GameOverCard;
class LevelManager;
class LevelUpgrade;
class Scene;
class SoundBank;

// The run's side of the scene: the game manager and level manager, and the run's canvas with the
// in-run read-outs, the hit pop-up, the level-up notice and diamond display, the game-over panel,
// the how-to-play panel, plus the fade overlay and the level-up and diamond effects.
struct RunUiRefs {
  Handle<GameManager> gameManager;
  Handle<LevelManager> levelManager;
  Handle<SceneNode> inGameMenu;  // the in-run interface; the menu shows it when the run starts
  Handle<SceneNode> gameOverPanel;
  Handle<GameOverCard> gameOverCard;                   // the card's score and badge
  Handle<FlashNote> actionNote;                        // says what a press on the card did
  Handle<SceneNode> leaderBoardEnabledGameOverPanel;   // the panel's part with the leaderboard
  Handle<SceneNode> leaderBoardDisabledGameOverPanel;  // ... and the part shown without it
  Handle<SceneNode> howToPlayPanel;
  Handle<LevelUpgrade> levelUpNotice;
  Handle<SceneNode> fade;  // the fade overlay (LevelChangeFade)
};

// `mainCamera` carries the effects, so they play in view wherever the camera has scrolled to.
RunUiRefs BuildRunUi(Scene& scene, const SoundBank& sounds, SceneNode& mainCamera);

}  // namespace plk
