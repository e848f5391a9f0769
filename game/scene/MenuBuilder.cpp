#include "game/scene/MenuBuilder.h"

#include <string>

#include "game/menus/GameMenu.h"
#include "game/menus/VibrationManager.h"
#include "game/run/DiamondsText.h"
#include "game/run/leveltext.h"
#include "game/scene/RunUiBuilder.h"
#include "game/scene/UiWidgets.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

// Layout in canvas units: the 1080 x 2340 reference screen, origin at its centre, y up.

using namespace ui_color;
// The menu's background dims the course behind it without hiding it: the player sees where the
// piece will land.
constexpr glm::vec4 kBackground{0.04f, 0.05f, 0.1f, 0.55f};
// The round plates of the bottom row, a shade lighter than the panels so they read as pressable.
constexpr glm::vec4 kPlate{0.16f, 0.2f, 0.34f, 0.95f};
// The shop covers the whole screen once slid in.
constexpr glm::vec4 kShopBackground{0.07f, 0.09f, 0.16f, 0.97f};

// The menu over the run's interface (its panels take presses first), under the fade.
constexpr int kMenuCanvasOrder = 1;

constexpr float kTopBarY = 1060.0f;  // as in the run: under a phone's status bar and notch
constexpr float kTitleY = 760.0f;
constexpr float kShopHeaderY = 860.0f;  // 200 under the read-outs
constexpr float kTitleFont = 140.0f;
// The play control: one big plate in the middle of the screen (a thumb finds it without looking),
// holding a play disc and the blinking text; a press anywhere on it plays.
constexpr glm::vec2 kPlayPos{0.0f, -40.0f};
constexpr glm::vec2 kPlaySize{640.0f, 560.0f};
constexpr glm::vec4 kPlayPlate{1.0f, 1.0f, 1.0f, 0.08f};
constexpr float kPlayDisc = 300.0f;
// The play text fades to this alpha and back: the default of 80 would read as opaque (alpha
// above 1), which would not blink.
constexpr float kPlayTextAlpha = 0.25f;
// The bottom row: 240 units above the bottom edge, clear of a phone's gesture bar and within thumb
// reach; five round controls 150 across, 215 apart.
constexpr float kRowY = -930.0f;
constexpr float kRowButton = 150.0f;
constexpr float kRowIcon = 90.0f;
constexpr float kRowStep = 215.0f;
// The fan rises from the settings button: two switches stacked 175 apart above it.
constexpr float kFanStep = 175.0f;
constexpr float kFanButton = 130.0f;
// A round control like those of the bottom row.
Button& AddRoundButton(Scene& scene, SceneNode& parent, const char* name, glm::vec2 position,
                       std::function<void()> onClick) {
  return AddButton(scene, parent, name, Icon::Disc, position, {kRowButton, kRowButton}, kPlate,
                   std::move(onClick));
}

Button& AddRoundButton(Scene& scene, SceneNode& parent, const char* name, glm::vec2 position,
                       Icon icon, std::function<void()> onClick) {
  Button& button = AddRoundButton(scene, parent, name, position, std::move(onClick));
  AddIcon(scene, button.Node(), std::string(name) + "Icon", icon, {0.0f, 0.0f}, kRowIcon, kText);
  return button;
}

void AddReadouts(Scene& scene, SceneNode& parent, const char* prefix, float centreX) {
  AddLabel(scene, parent, std::string(prefix) + "LevelCaption",
           {centreX - 380.0f, kTopBarY + 30.0f}, {260.0f, 50.0f}, "LEVEL", 36.0f, kSoftText,
           FontStyle::Bold);
  AddLabel(scene, parent, std::string(prefix) + "LevelText", {centreX - 380.0f, kTopBarY - 30.0f},
           {260.0f, 80.0f}, "", 64.0f, kText, FontStyle::Bold)
      .Node()
      .AddComponent<leveltext>();
  AddIcon(scene, parent, std::string(prefix) + "BalanceIcon", Icon::Diamond,
          {centreX + 290.0f, kTopBarY}, 70.0f, kDiamond);
  TextLabel& balance =
      AddLabel(scene, parent, std::string(prefix) + "DiamondsText", {centreX + 410.0f, kTopBarY},
               {180.0f, 80.0f}, "", 56.0f, kText, FontStyle::Bold);
  balance.hAlign = TextLabel::HAlign::Left;
  balance.Node().AddComponent<DiamondsText>();
}

void ShowPanel(const Handle<SceneNode>& panel, bool active) {
  if (panel) panel->SetActive(active);
}

}  // namespace

MenuRefs BuildMenu(Scene& scene, const RunUiRefs& run) {
  MenuRefs refs;
  // Made before the menu: the menu's Created hands the stored vibration switch to the live
  // vibration manager, which claims the class-wide instance in its own Created.
  refs.vibration = scene.CreateNode("Vibration Manager")->AddComponent<VibrationManager>();
  GameMenu* menu = scene.CreateNode("Game Menu")->AddComponent<GameMenu>();
  refs.menu = menu;
  Handle<GameMenu> m = menu;
  menu->inGameMenu = run.inGameMenu;
  menu->howToPlayPanel = run.howToPlayPanel;
  menu->leaderBoardEnabledGameOverPanel = run.leaderBoardEnabledGameOverPanel;
  menu->leaderBoardDisabledGameOverPanel = run.leaderBoardDisabledGameOverPanel;
  menu->playTextAlpha = kPlayTextAlpha;
  menu->muteSprite = Icons::Get(Icon::SpeakerOff);
  menu->unMuteSprite = Icons::Get(Icon::SpeakerOn);
  menu->vibrateSprite = Icons::Get(Icon::VibrationOn);
  menu->noVibrateSprite = Icons::Get(Icon::VibrationOff);

  Canvas& canvas = AddCanvas(scene, "Menu Canvas", kMenuCanvasOrder);
  SceneNode& root = canvas.Node();
  // The screen's half width in canvas units: the menu panel's origin is the left edge and the
  // shop's the right edge, so sliding one origin to the other edge moves a whole panel in or out.
  const float halfWidth = canvas.Size().x / 2;

  SceneNode& background = AddCover(scene, root, "BackgroundPanel", kBackground, false).Node();
  refs.backgroundPanel = &background;
  menu->backgroundPanel = &background;

  // --- The menu proper ---
  SceneNode& panel = AddGroup(scene, root, "GameMenuPanel", {-halfWidth, 0.0f});
  refs.gameMenuPanel = &panel;
  menu->gameMenuPanel = &panel;
  const float cx = halfWidth;  // the screen's centre, seen from the panel's origin
  AddReadouts(scene, panel, "Menu", cx);
  AddLabel(scene, panel, "Title", {cx, kTitleY}, {1000.0f, 200.0f}, "PLINKORA", kTitleFont, kText,
           FontStyle::Bold);
  AddLabel(scene, panel, "Subtitle", {cx, kTitleY - 130.0f}, {1000.0f, 70.0f},
           "hop from wall to wall", 48.0f, kSoftText);

  Button& play = AddButton(scene, panel, "PlayButton", Icon::RoundedRect,
                           {cx + kPlayPos.x, kPlayPos.y}, kPlaySize, kPlayPlate, [m] {
                             if (m) m->PlayGame();
                           });
  AddIcon(scene, play.Node(), "PlayDisc", Icon::Disc, {0.0f, 80.0f}, kPlayDisc, kAccent);
  // The triangle's weight sits left of its box's centre; nudged right it looks centred.
  AddIcon(scene, play.Node(), "PlayIcon", Icon::Play, {14.0f, 80.0f}, kPlayDisc * 0.56f, kDarkText);
  menu->playText = &AddLabel(scene, play.Node(), "PlayText", {0.0f, -170.0f}, {600.0f, 100.0f},
                             "TAP TO PLAY", 64.0f, kText, FontStyle::Bold);

  // The bottom row, left to right: settings, credits, leaderboard, rate, shop.
  const float rowLeft = cx - 2 * kRowStep;
  // The plate is the settings image the menu turns; the gear on it turns along.
  Button& settings =
      AddRoundButton(scene, panel, "SettingsButton", {rowLeft, kRowY}, Icon::Gear, [m] {
        if (m) m->Settings();
      });
  Image* settingsImage = settings.Node().GetComponent<Image>();
  refs.settings = settingsImage;
  menu->settings = settingsImage;

  Button& sound = AddButton(scene, panel, "SoundButton", Icon::SpeakerOn,
                            {rowLeft, kRowY + kFanStep}, {kFanButton, kFanButton}, kText, [m] {
                              if (m) m->SoundButton();
                            });
  Button& vibrate =
      AddButton(scene, panel, "VibrateButton", Icon::VibrationOn, {rowLeft, kRowY + 2 * kFanStep},
                {kFanButton, kFanButton}, kText, [m] {
                  if (m) m->VibrateButton();
                });
  menu->soundButton = sound.Node().GetComponent<Image>();
  menu->vibrateButton = vibrate.Node().GetComponent<Image>();
  menu->settingChilds = {&sound.Node(), &vibrate.Node()};

  // --- The shop: slides in from the right edge; its items come with the shop itself ---
  SceneNode& shop = AddGroup(scene, root, "ShopPanel", {halfWidth, 0.0f});
  refs.shopPanel = &shop;
  menu->shopPanel = &shop;
  AddPanel(scene, shop, "ShopBackground", {cx, 0.0f}, {2 * halfWidth, 2340.0f}, kShopBackground);
  // The shop's header sits under the read-outs, which the shop shows too: the balance is what
  // its prices are read against.
  AddReadouts(scene, shop, "Shop", cx);
  AddLabel(scene, shop, "ShopTitle", {cx, kShopHeaderY}, {700.0f, 140.0f}, "SHOP", 100.0f, kText,
           FontStyle::Bold);
  // Top left, where a back control is looked for; round and large enough for a thumb.
  AddRoundButton(scene, shop, "ShopBackButton", {cx - 380.0f, kShopHeaderY}, Icon::Close, [m] {
    if (m) m->GoBackToMenu();
  });

  // --- Side panels: over the menu, each closed by its own control ---
  SceneNode& credits = AddModal(scene, root, "CreditsPanel", "CREDITS",
                                "Plinkora, a one-touch arcade game.\n\nPictures and sounds are "
                                "made by the game's own code.\nText set in DejaVu Sans.");
  refs.creditsPanel = &credits;
  menu->creditsPanel = &credits;
  Handle<SceneNode> creditsHandle = &credits;
  AddCloseButton(scene, *credits.Child(0), "CreditsCloseButton", "CLOSE",
                 [creditsHandle] { ShowPanel(creditsHandle, false); });

  SceneNode& rate = AddModal(scene, root, "RatePanel", "ENJOYING IT?",
                             "A rating helps other players find Plinkora.");
  refs.ratePanel = &rate;
  menu->ratePanel = &rate;
  Handle<SceneNode> rateHandle = &rate;

  SceneNode& received = AddModal(scene, root, "DiamondsReceivedPanel", "+20 DIAMONDS",
                                 "Thanks for watching! The diamonds are in your balance.");
  refs.diamondsReceivedPanel = &received;
  menu->diamondsReceivedPanel = &received;
  AddCloseButton(scene, *received.Child(0), "DiamondsReceivedCloseButton", "OK", [m] {
    if (m) m->DisableDiamondsReceivedPanel();
  });

  // The rest of the bottom row; children of the menu panel, so they slide with it.
  // The atlas has no "about" picture; a bold "i" is the sign players know for it.
  Button& creditsButton = AddRoundButton(scene, panel, "CreditsButton", {rowLeft + kRowStep, kRowY},
                                         [creditsHandle] { ShowPanel(creditsHandle, true); });
  AddLabel(scene, creditsButton.Node(), "CreditsButtonLabel", {0.0f, 0.0f},
           {kRowButton, kRowButton}, "i", 90.0f, kText, FontStyle::Bold);
  // Shown once signed in to the game service; the service gives it its press.
  SceneNode& board = AddGroup(scene, panel, "LeaderboardButton", {rowLeft + 2 * kRowStep, kRowY});
  AddIcon(scene, board, "LeaderboardPlate", Icon::Disc, {0.0f, 0.0f}, kRowButton, kPlate);
  AddIcon(scene, board, "LeaderboardIcon", Icon::Leaderboard, {0.0f, 0.0f}, kRowIcon, kText);
  menu->leaderBoardMenuButton = &board;
  AddRoundButton(scene, panel, "RateButton", {rowLeft + 3 * kRowStep, kRowY}, Icon::Star,
                 [rateHandle] { ShowPanel(rateHandle, true); });
  AddRoundButton(scene, panel, "ShopButton", {rowLeft + 4 * kRowStep, kRowY}, Icon::Diamond, [m] {
    if (m) m->ShopButton();
  });
  return refs;
}

}  // namespace plk
