#pragma once
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class FreeGiftManager;
class LeaderboardScreen;
class Scene;
class ShareScript;
class StarParent;
struct MenuRefs;
struct RunUiRefs;

// The name of the game-over panel's share control: pressing it captures the screen.
inline constexpr const char* kShareButtonName = "ShareButton";

// Around the runs: the notification scheduler and the high-score service (both kept across
// loads), the menu's gift control and the notice of a paid gift, the rate prompt's stars and its
// later / never controls, the share control and share canvas, the best score on the game-over
// panel, and the leaderboard screen behind the leaderboard buttons.
struct MetaRefs {
  Handle<FreeGiftManager> gift;
  Handle<StarParent> stars;
  Handle<ShareScript> share;
  Handle<SceneNode> shareCanvas;
  Handle<LeaderboardScreen> leaderboard;
};

// Built after the menu: it fills the menu's rate panel and gives the leaderboard buttons of the
// menu and the game-over panel their press. The settings come from the scene's ServiceSettings
// (the build's defaults when it has none).
MetaRefs BuildMeta(Scene& scene, const RunUiRefs& run, const MenuRefs& menu);

}  // namespace plk
