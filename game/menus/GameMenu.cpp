/*
 * Drives the game scene's menu from stored switches, button presses and per-frame polling. Created
 * applies the sound and vibration settings; Started then records where the panels and fan members
 * rest, and the later slides and folds depend on those positions. The controls toggle panels or
 * move them with tweens. PlayGame starts a run only when canPlayGame, menuEnabled and the
 * manager's gameState all allow it. The play delay is remembered in the store, so it carries
 * across scene reloads until AppQuit arms it again.
 */
#include "game/menus/GameMenu.h"

#include <cassert>

#include "game/menus/ShareScript.h"
#include "game/menus/VibrationManager.h"
#include "game/player/PlayerSkins.h"
#include "game/run/GameManager.h"
#include "game/services/AD_Controller.h"
#include "game/services/ServiceEvents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/TextLabel.h"

namespace plk {

namespace {

// Either side may be unset; the image then keeps the sprite it already has.
void ShowSprite(const Handle<Image>& image, const std::shared_ptr<const Sprite>& sprite) {
  if (image && sprite) image->sprite = sprite;
}

}  // namespace

PrefsStore& GameMenu::Store() const {
  PrefsStore* store = GetScene().GetSystem<PrefsStore>();
  assert(store && "the game scene always carries the progress store");
  return *store;
}

void GameMenu::SetVolume(float volume) {
  if (AudioSystem* audio = GetScene().GetSystem<AudioSystem>()) audio->SetVolume(volume);
}

// --- Lifecycle -----------------------------------------------------------------------------------

void GameMenu::Created() {
  PrefsStore& store = Store();
  // Both switches are stored inverted: 0 or less means on. A stored 1 therefore gives the mute
  // sprite and volume 0.
  const bool soundOn = store.GetInt(soundKey) <= 0;
  ShowSprite(soundButton, soundOn ? unMuteSprite : muteSprite);
  SetVolume(soundOn ? 1.0f : 0.0f);

  const bool vibrationOn = store.GetInt(vibrateKey) <= 0;
  ShowSprite(vibrateButton, vibrationOn ? vibrateSprite : noVibrateSprite);
  if (VibrationManager* vm = VibrationManager::Instance(GetScene()))
    vm->vibrationEnabled = vibrationOn;
  GetScene().Events().Subscribe(*this, &GameMenu::OnEarn20Rewarded);
}

// A finished +20 video: the notice first, then the diamonds.
void GameMenu::OnEarn20Rewarded(const Earn20Rewarded&) {
  EnableDiamondsReceivedPanel();
  if (GameManager* gm = GameManager::Instance(GetScene())) gm->IncreaseDiamonds(kVideoDiamonds);
}

void GameMenu::Started() {
  // Rest positions have to be recorded here, before a control can unfold the fan or slide a panel.
  if (settings) InitSettings();
  if (playText) PlayText();
  if (shopPanel && gameMenuPanel) InitPanels();
  if (shopPanel && gameMenuPanel && backgroundPanel && inGameMenu) {
    // The shop is activated along with the menu because ShopButton only moves it; PlayGame is what
    // switches it off.
    shopPanel->SetActive(true);
    gameMenuPanel->SetActive(true);
    backgroundPanel->SetActive(true);
    inGameMenu->SetActive(false);
    SetActive(diamondsReceivedPanel, false);
  }
  const bool leaderboard = Store().GetInt(leaderboardEnabled) == 1;
  // The two game-over variants get opposite states, so Started never leaves both active.
  SetActive(leaderBoardEnabledGameOverPanel, leaderboard);
  SetActive(leaderBoardDisabledGameOverPanel, !leaderboard);
  SetActive(leaderBoardMenuButton, leaderboard);
}

void GameMenu::EveryFrame() {
  GetScene().Instances().Set(this);

  InputRouter* input = GetScene().GetSystem<InputRouter>();
  // Before the run and after it (the game-over panel over the slowly scrolling course) the screen
  // is drawn at the rate its motion needs; any input, and in play always, the display's full
  // rate, which the render system keeps too while panels move, open or close.
  const GameManager* gm = GameManager::Instance(GetScene());
  // Covers both NotStarted and Over. Without a manager it is false, and the frame rate is not
  // lowered here.
  const bool menuShown = gm && gm->gameState != GameManager::GameState::Started;
  if (RenderSystem* render = GetScene().GetSystem<RenderSystem>();
      render && menuShown && !(input && input->PlayerActed()))
    render->PaceAt(kIdleFrameRate);
  // After a run, back reloads scene 0, the one PlayGame accepts; in the menu or during a run it
  // asks to quit.
  if (input && input->BackPressed()) {
    if (gm && gm->gameState == GameManager::GameState::Over)
      GetScene().LoadScene(0);
    else
      input->RequestQuit();
  }

  PrefsStore& store = Store();
  // A stored 1 means the delay was already served, so a reloaded scene, whose canPlayGame starts
  // false, allows play on its first frame.
  if (store.GetInt(canPlayKey) == 1) {
    canPlayGame = true;
    return;
  }
  if (canPlayGame) return;
  timeElapsed += Clock().DeltaTime();
  // At 20 frames a second each frame adds 0.05, so the default 2 seconds take about 40 frames.
  // Storing 1 spares the next scene load the wait.
  if (timeElapsed >= timeToEnablePlayGame) {
    timeElapsed = 0.0f;
    canPlayGame = true;
    store.SetInt(canPlayKey, 1);
  }
}

// A quit in the middle of a video or a share keeps play allowed: the player did not leave of
// their own accord and comes back to no delay.
void GameMenu::AppQuit() {
  const AD_Controller* ad = AD_Controller::Instance(GetScene());
  if (ad && ad->VideoAdPlaying()) return;
  const ShareScript* share = ShareScript::Instance(GetScene());
  if (share && share->IsProcessing()) return;
  // This write makes the next start wait again; the early returns above leave the key as it was.
  Store().SetInt(canPlayKey, 0);
}

// --- Controls ------------------------------------------------------------------------------------

void GameMenu::PlayGame() {
  GameManager* gm = GameManager::Instance(GetScene());
  // Every condition is tested before the first panel changes, so a refused tap leaves the menu
  // untouched.
  if (!canPlayGame || !gm || GetScene().BuildIndex() != 0 ||
      gm->gameState != GameManager::GameState::NotStarted || !gameMenuPanel || !shopPanel ||
      !inGameMenu || !menuEnabled)
    return;
  gameMenuPanel->SetActive(false);
  HideSidePanels();
  shopPanel->SetActive(false);
  inGameMenu->SetActive(true);
  SetActive(backgroundPanel, false);
  // From here on EveryFrame stops lowering the frame rate, and a second call is refused by the
  // state test above.
  gm->gameState = GameManager::GameState::Started;
}

void GameMenu::SoundButton() {
  if (!soundButton) return;
  PrefsStore& store = Store();
  // The same test as in Created, so the sprite, the volume and the next load agree on what the
  // stored value means.
  if (store.GetInt(soundKey) <= 0) {
    ShowSprite(soundButton, muteSprite);
    SetVolume(0.0f);
    store.SetInt(soundKey, 1);
  } else {
    ShowSprite(soundButton, unMuteSprite);
    SetVolume(1.0f);
    store.SetInt(soundKey, 0);
  }
}

void GameMenu::VibrateButton() {
  if (!vibrateButton) return;
  PrefsStore& store = Store();
  // A missing manager does not block the switch: the choice is still stored, and Created reads it
  // at the next load.
  VibrationManager* vm = VibrationManager::Instance(GetScene());
  if (store.GetInt(vibrateKey) <= 0) {
    ShowSprite(vibrateButton, noVibrateSprite);
    if (vm) vm->vibrationEnabled = false;
    store.SetInt(vibrateKey, 1);
  } else {
    ShowSprite(vibrateButton, vibrateSprite);
    if (vm) vm->vibrationEnabled = true;
    store.SetInt(vibrateKey, 0);
  }
}

void GameMenu::Settings() {
  if (Image* button = settings.Get()) {
    SceneNode& pivot = button->Node();
    const float time = settingsAnimationsTransitionTime;
    if (!fanOpen) {
      Tweens().Rotate(pivot, {0.0f, 0.0f, -90.0f}, {.duration = time});
      // Bounded by both sizes, since a member beyond the third would have no recorded position to
      // unfold to.
      for (size_t i = 0; i < settingChilds.size() && i < initialPositions.size(); ++i) {
        SceneNode* member = settingChilds[i].Get();
        if (!member) continue;
        // InitSettings and the end of each fold leave the members inactive, so they are switched
        // on before they move.
        member->SetActive(true);
        if (Image* image = member->GetComponent<Image>()) {
          const glm::vec4 c = image->color;
          // An alpha above 1 shows as opaque: the member is visible at once.
          Tweens().Color(*image, {c.r, c.g, c.b, 255.0f}, {.duration = 0.7f});
        }
        Tweens().Move(*member, initialPositions[i], {.duration = time});
      }
    } else {
      Tweens().Rotate(pivot, {0.0f, 0.0f, 0.0f}, {.duration = time});
      const glm::vec3 folded = pivot.Position();
      Handle<GameMenu> self = this;
      for (const Handle<SceneNode>& handle : settingChilds) {
        SceneNode* member = handle.Get();
        if (!member) continue;
        if (Image* image = member->GetComponent<Image>()) {
          const glm::vec4 c = image->color;
          // The fade ends 0.1 s before the move: with the default 0.35 it takes 0.25 s, so the
          // member is invisible before it reaches the button. The transition time must stay above
          // 0.1.
          Tweens().Color(*image, {c.r, c.g, c.b, 0.0f}, {.duration = time - 0.1f});
        }
        // Each member's move carries the same completion, which switches off the whole fan. The
        // durations are equal, so the first to finish does not cut the others noticeably short.
        Tweens().Move(
            *member, folded,
            {.duration = time, .onComplete = Bind<&GameMenu::DisableSettingsChilds>(self)});
      }
    }
  }
  fanOpen = !fanOpen;
}

void GameMenu::ShopButton() {
  if (!shopPanel || !gameMenuPanel) return;
  HideSkinPanels();
  HideSidePanels();
  if (const Camera* camera = Camera::Main(GetScene())) {
    const float width = static_cast<float>(camera->ScreenSize().x);
    // Straight across to the screen's right edge, at the panel's own height and depth, so it
    // slides within its plane however the camera is turned.
    glm::vec3 edge = camera->WorldToScreen(gameMenuPanel->Position());
    // Only x changes: on a screen 1080 wide, (540, 960, depth) becomes (1080, 960, depth).
    edge.x = width;
    Tweens().Move(*gameMenuPanel, camera->ScreenToWorld(edge), {.duration = panelMoveTime});
  }
  // The shop takes over the menu's recorded place; GoBackToMenu sends each panel back to its own.
  Tweens().Move(*shopPanel, gMPanelInitPos, {.duration = panelMoveTime});
  menuEnabled = false;
}

void GameMenu::GoBackToMenu() {
  if (!shopPanel || !gameMenuPanel) return;
  Tweens().Move(*gameMenuPanel, gMPanelInitPos, {.duration = panelMoveTime});
  Tweens().Move(*shopPanel, shopPanelInitPos, {.duration = panelMoveTime});
  HideSkinPanels();
  HideSidePanels();
  // Set as the slide begins, not when it ends, so play is not held back until the panel arrives.
  menuEnabled = true;
}

void GameMenu::EnableDiamondsReceivedPanel() { SetActive(diamondsReceivedPanel, true); }

void GameMenu::DisableDiamondsReceivedPanel() { SetActive(diamondsReceivedPanel, false); }

// --- Steps ---------------------------------------------------------------------------------------

void GameMenu::InitSettings() {
  assert(settingChilds.size() <= initialPositions.size() && "the fan has at most three members");
  const glm::vec3 folded = settings->Node().Position();
  for (size_t j = 0; j < settingChilds.size() && j < initialPositions.size(); ++j) {
    SceneNode* member = settingChilds[j].Get();
    if (!member) continue;
    // Starting at zero gives the first unfolding something to fade in from.
    if (Image* image = member->GetComponent<Image>()) image->color.a = 0.0f;
    // Must be read before SetPosition; otherwise the unfolded place is lost and Settings would
    // move the member onto the button itself.
    initialPositions[j] = member->Position();
    member->SetPosition(folded);
    member->SetActive(false);
  }
}

void GameMenu::InitPanels() {
  if (shopPanel && gameMenuPanel) {
    HideSkinPanels();
    // These must be the resting places: recording them during or after a slide would make both
    // slides aim at the wrong spots.
    shopPanelInitPos = shopPanel->Position();
    gMPanelInitPos = gameMenuPanel->Position();
  }
  HideSidePanels();
}

void GameMenu::PlayText() { FadeText(); }

// FadeText and UnFadeText start each other on completion, so the blink repeats until one of them
// finds the label gone. A full blink lasts two fade times, 1 second by default.
void GameMenu::FadeText() {
  TextLabel* label = playText.Get();
  if (!label) return;
  const glm::vec4 c = label->color;
  Handle<GameMenu> self = this;
  Tweens().Color(*label, {c.r, c.g, c.b, playTextAlpha},
                 {.duration = playTextFadeTime, .onComplete = Bind<&GameMenu::UnFadeText>(self)});
}

void GameMenu::UnFadeText() {
  TextLabel* label = playText.Get();
  if (!label) return;
  // The colour is read afresh for each half, so a change of hue made between halves is kept.
  const glm::vec4 c = label->color;
  Handle<GameMenu> self = this;
  Tweens().Color(*label, {c.r, c.g, c.b, 1.0f},
                 {.duration = playTextFadeTime, .onComplete = Bind<&GameMenu::FadeText>(self)});
}

void GameMenu::DisableSettingsChilds() {
  for (const Handle<SceneNode>& member : settingChilds) SetActive(member, false);
}

void GameMenu::HideSkinPanels() {
  // The search is repeated on each call while the handle is empty, and skipped once it has found
  // the skins.
  if (!playerSkins) playerSkins = GetScene().FindObjectOfType<PlayerSkins>();
  PlayerSkins* skins = playerSkins.Get();
  if (!skins) return;
  SetActive(skins->notEnoughDiamondPanel, false);
  SetActive(skins->notEnoughLevelPanel, false);
  SetActive(skins->purchaseSurePanel, false);
  SetActive(skins->equipSkinPanel, false);
}

void GameMenu::HideSidePanels() {
  SetActive(creditsPanel, false);
  // The paid-diamonds notice counts as a side panel, so opening the shop, going back or starting a
  // run also dismisses it.
  SetActive(diamondsReceivedPanel, false);
  SetActive(howToPlayPanel, false);
  SetActive(ratePanel, false);
}

}  // namespace plk
