#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneMemory.h"
#include "platform/engine/SceneNode.h"
#include "platform/store/PrefsStore.h"

namespace plk {

class Image;
class PlayerSkins;
class TextLabel;
struct Earn20Rewarded;
struct Sprite;

// The main menu over the course: applies the stored sound and vibration switches, starts the run,
// slides the shop in and out, unfolds the settings fan, blinks the play text, handles the back key
// and holds the first play back for a moment after the application starts.
class GameMenu final : public Component {
 public:
  // The live menu; set on every frame.
  static GameMenu* Instance(const Scene& scene) { return scene.Instances().Get<GameMenu>(); }
  // Before the first tap the menu's motion is slow: walls rising and sinking behind the dimmed
  // background, the play text's half-second blink (10 steps each half at 20 frames a second), the
  // gift's countdown ticking once a second; after the run the course scrolls slowly under the
  // game-over panel. The render system raises the rate while a wall moves fast, to 30 at the start
  // of the fastest legs (RenderSystem::kLargestStep).
  static constexpr float kIdleFrameRate = 20.0f;

  Handle<SceneNode> inGameMenu;       // the in-run interface, shown when the run starts
  Handle<SceneNode> backgroundPanel;  // the menu's background, hidden when the run starts
  Handle<SceneNode> creditsPanel;     // the side panels every panel change hides ...
  Handle<SceneNode> ratePanel;
  Handle<SceneNode> howToPlayPanel;
  Handle<SceneNode> diamondsReceivedPanel;  // ... and the notice that a video paid diamonds
  Handle<SceneNode> leaderBoardMenuButton;
  Handle<SceneNode> leaderBoardEnabledGameOverPanel;   // game-over variant with the leaderboard
  Handle<SceneNode> leaderBoardDisabledGameOverPanel;  // ... and without it
  bool menuEnabled = true;            // false while the shop is open; play is refused then
  float timeToEnablePlayGame = 2.0f;  // seconds before the first play after the app starts
  float timeElapsed = 0.0f;           // counted toward that delay, scaled seconds
  bool canPlayGame = false;           // play is allowed
  Handle<Image> settings;             // the settings button: where the fan folds to; it turns
  Handle<Image> soundButton;          // the switches; their sprites show the state
  Handle<Image> vibrateButton;
  std::shared_ptr<const Sprite> muteSprite;        // sound off
  std::shared_ptr<const Sprite> unMuteSprite;      // sound on
  std::shared_ptr<const Sprite> vibrateSprite;     // vibration on
  std::shared_ptr<const Sprite> noVibrateSprite;   // vibration off
  SceneVector<Handle<SceneNode>> settingChilds;    // the fan's members (at most three), with images
  float settingsAnimationsTransitionTime = 0.35f;  // the fan's moves and turn, seconds
  std::array<glm::vec3, 3> initialPositions{};     // each member's unfolded world position
  bool fanOpen = false;                            // the fan is open
  float playTextFadeTime = 0.5f;                   // each half of the play text's blink, seconds
  float playTextAlpha = 80.0f;  // alpha the play text fades to (above 1 shows opaque)
  Handle<TextLabel> playText;   // the blinking play text
  Handle<SceneNode> shopPanel;  // the shop and the menu proper slide past each other
  Handle<SceneNode> gameMenuPanel;
  float panelMoveTime = 0.5f;        // the slide, seconds
  glm::vec3 shopPanelInitPos{0.0f};  // world positions at Started
  glm::vec3 gMPanelInitPos{0.0f};
  Handle<PlayerSkins> playerSkins;  // the shop's skin panels, looked up on first need

  // --- Lifecycle ---------------------------------------------------------------------------------
  // Once at load: applies the stored sound and vibration switches; listens for +20 videos.
  void Created() override;
  // Before the first frame: folds the fan, starts the blink, lays out the panels.
  void Started() override;
  // Every frame: the frame rate the menu needs, the back key, then the play delay.
  void EveryFrame() override;
  // A normal quit: the next start of the application waits again before play (not when a video
  // was playing).
  void AppQuit() override;

  // --- Controls ----------------------------------------------------------------------------------
  // Starts the run when play is allowed and the menu (not the shop) shows.
  void PlayGame();
  void SoundButton();
  void VibrateButton();
  // Opens or closes the settings fan.
  void Settings();
  // Slides the shop in.
  void ShopButton();
  // Slides the menu back.
  void GoBackToMenu();
  void EnableDiamondsReceivedPanel();
  void DisableDiamondsReceivedPanel();

  // --- Steps
  // ---------------------------------------------------------------------------------------
  void InitSettings();
  void InitPanels();
  void PlayText();
  void FadeText();
  void UnFadeText();
  void DisableSettingsChilds();

 private:
  PrefsStore& Store() const;
  void HideSkinPanels();
  void HideSidePanels();
  void SetVolume(float volume);
  void OnEarn20Rewarded(const Earn20Rewarded& event);

  static constexpr int kVideoDiamonds = 20;  // paid by a finished +20 video

  static constexpr std::string_view soundKey = "Sound";
  static constexpr std::string_view vibrateKey = "vibrate";
  const PrefsStore::Key canPlayKey{"CanPlay"};
  static constexpr std::string_view leaderboardEnabled = "LeaderboardEnabled";
};

}  // namespace plk
