#pragma once
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class GameMenu;
class Image;
class Scene;
class VibrationManager;
struct RunUiRefs;

// The main menu over the course: the play control and its blinking text, the settings button and
// its fan of sound and vibration switches, the shop button and the shop panel that slides in, the
// leaderboard button, and the credits, rate and diamonds-received panels.
struct MenuRefs {
  Handle<GameMenu> menu;
  Handle<VibrationManager> vibration;
  Handle<SceneNode> gameMenuPanel;
  Handle<SceneNode> shopPanel;  // the shop's items are children of this panel
  Handle<SceneNode> backgroundPanel;
  Handle<SceneNode> creditsPanel;
  Handle<SceneNode> ratePanel;
  Handle<SceneNode> diamondsReceivedPanel;
  Handle<Image> settings;
};

// Built after the run's interface: the menu shows and hides its in-run interface, how-to-play panel
// and game-over leaderboard parts.
MenuRefs BuildMenu(Scene& scene, const RunUiRefs& run);

}  // namespace plk
