#include "game/scene/MenuBuilder.h"

#include <string>

#include "game/menus/GameMenu.h"
#include "game/menus/VibrationManager.h"
#include "game/run/DiamondsText.h"
#include "game/run/leveltext.h"
#include "game/scene/RunUiBuilder.h"
#include "game/scene/UiWidgets.h"
#include "platform/engine/NodeName.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiAnchor.h"

namespace plk {
namespace {

// Layout in canvas units: the 1080 x 2340 reference screen, origin at its centre, y up.

using namespace ui_color;
// The menu's background dims the course behind it without hiding it: the player sees where the
// piece will land.
constexpr glm::vec4 kBackground{0.04f, 0.05f, 0.1f, 0.55f};
// The round plates of the bottom row, a shade lighter than the panels so they read as pressable.
constexpr glm::vec4 kPlate{0.16f, 0.2f, 0.34f, 0.95f};
// The shop covers the whole screen once slid in, opaque and square: the course moving under a
// see-through one would change every frame of the shop for nothing a player sees, and an opaque
// cover over the screen lets the course go undrawn.
constexpr glm::vec4 kShopBackground{0.07f, 0.09f, 0.16f, 1.0f};

// The menu over the run's interface (its panels take presses first), under the fade.
constexpr int kMenuCanvasOrder = 1;

constexpr float kTitleY = 760.0f;
// The shop's header, 200 under the read-outs; its back control 160 in from the left edge.
constexpr glm::vec2 kShopHeaderFromTop{0.0f, -310.0f};
constexpr glm::vec2 kShopBackFromCorner{160.0f, -310.0f};
constexpr float kTitleFont = 140.0f;
// The play control: one big opaque plate in the middle of the screen (a thumb finds it without
// looking; the walls rising behind it do not cross its text), holding a play disc and the
// blinking text; a press anywhere on it plays.
constexpr glm::vec2 kPlayPos{0.0f, -40.0f};
constexpr glm::vec2 kPlaySize{640.0f, 560.0f};
constexpr glm::vec4 kPlayPlate = kPanel;
constexpr float kPlayDisc = 300.0f;
// The play text fades to this alpha and back: the default of 80 would read as opaque (alpha
// above 1), which would not blink.
constexpr float kPlayTextAlpha = 0.25f;
// The bottom row: 240 units above the bottom edge, clear of a phone's gesture bar and within thumb
// reach; round controls 150 across, the outer two 110 in from the side edges and the others evenly
// between them (215 apart on a phone with all five shown), whatever the width.
constexpr float kRowFromBottom = 240.0f;
constexpr float kRowButton = 150.0f;
constexpr float kRowIcon = 90.0f;
constexpr float kRowMargin = 110.0f;
// The fan rises from the settings button: two switches stacked 175 apart above it.
constexpr float kFanStep = 175.0f;
constexpr float kFanButton = 130.0f;
constexpr float kFanIcon = 80.0f;
// A round control like those of the bottom row.
Button& AddRoundButton(Scene& scene, SceneNode& parent, const char* name, glm::vec2 position,
                       std::function<void()> onClick) {
  return AddButton(scene, parent, name, Icon::Disc, position, {kRowButton, kRowButton}, kPlate,
                   std::move(onClick));
}

Button& AddRoundButton(Scene& scene, SceneNode& parent, const char* name, glm::vec2 position,
                       Icon icon, std::function<void()> onClick) {
  Button& button = AddRoundButton(scene, parent, name, position, std::move(onClick));
  AddIcon(scene, button.Node(), NodeName(name).Add("Icon"), icon, {0.0f, 0.0f}, kRowIcon, kText);
  return button;
}

// A switch of the settings fan: a plate with the switch's picture on it (the plate's first child).
Button& AddFanSwitch(Scene& scene, SceneNode& parent, const char* name, Icon icon,
                     std::function<void()> onClick) {
  Button& button = AddButton(scene, parent, name, Icon::Disc, {}, {kFanButton, kFanButton}, kPlate,
                             std::move(onClick));
  AddIcon(scene, button.Node(), NodeName(name).Add("Icon"), icon, {0.0f, 0.0f}, kFanIcon, kText);
  return button;
}

// The menu's manager, with the run's parts it shows and hides and its switches' pictures.
GameMenu& AddGameMenu(Scene& scene, const RunUiRefs& run, MenuRefs& refs) {
  // Made before the menu: the menu's Created hands the stored vibration switch to the live
  // vibration manager, which claims the class-wide instance in its own Created.
  refs.vibration = scene.CreateNode("Vibration Manager")->AddComponent<VibrationManager>();
  GameMenu* menu = scene.CreateNode("Game Menu")->AddComponent<GameMenu>();
  refs.menu = menu;
  menu->inGameMenu = run.inGameMenu;
  menu->howToPlayPanel = run.howToPlayPanel;
  menu->leaderBoardEnabledGameOverPanel = run.leaderBoardEnabledGameOverPanel;
  menu->leaderBoardDisabledGameOverPanel = run.leaderBoardDisabledGameOverPanel;
  menu->playTextAlpha = kPlayTextAlpha;
  menu->muteSprite = Icons::Get(Icon::SpeakerOff);
  menu->unMuteSprite = Icons::Get(Icon::SpeakerOn);
  menu->vibrateSprite = Icons::Get(Icon::VibrationOn);
  menu->noVibrateSprite = Icons::Get(Icon::VibrationOff);
  return *menu;
}

// The menu proper, its origin at the screen's left edge: the read-outs, the title and the play
// control.
SceneNode& AddMenuPanel(Scene& scene, SceneNode& root, float halfWidth, GameMenu& menu,
                        MenuRefs& refs) {
  using namespace ui_anchor;
  SceneNode& panel = AddGroup(scene, root, "GameMenuPanel", {-halfWidth, 0.0f});
  Anchor(panel, kLeft, {});
  refs.gameMenuPanel = &panel;
  menu.gameMenuPanel = &panel;
  AddTopReadouts(scene, panel, "Menu", kLeft);
  Anchor(AddLabel(scene, panel, "Title", {}, {1000.0f, 200.0f}, "PLINKORA", kTitleFont, kText,
                  FontStyle::Bold)
             .Node(),
         kCentre, {0.0f, kTitleY}, kLeft);
  Anchor(AddLabel(scene, panel, "Subtitle", {}, {1000.0f, 70.0f}, "hop from wall to wall", 48.0f,
                  kSoftText)
             .Node(),
         kCentre, {0.0f, kTitleY - 140.0f}, kLeft);

  Button& play = AddButton(scene, panel, "PlayButton", Icon::RoundedRect, {}, kPlaySize, kPlayPlate,
                           Bind<&GameMenu::PlayGame>(Handle<GameMenu>(&menu)));
  Anchor(play.Node(), kCentre, kPlayPos, kLeft);
  AddIcon(scene, play.Node(), "PlayDisc", Icon::Disc, {0.0f, 80.0f}, kPlayDisc, kAccent);
  // The triangle's weight sits left of its box's centre; nudged right it looks centred.
  AddIcon(scene, play.Node(), "PlayIcon", Icon::Play, {14.0f, 80.0f}, kPlayDisc * 0.56f, kDarkText);
  menu.playText = &AddLabel(scene, play.Node(), "PlayText", {0.0f, -170.0f}, {600.0f, 100.0f},
                            "TAP TO PLAY", 64.0f, kText, FontStyle::Bold);
  return panel;
}

// A member of the bottom row, which spreads the shown ones along the bottom edge.
void InRow(RowLayout& row, SceneNode& node) {
  Anchor(node, {0.0f, 0.0f}, {kRowMargin, kRowFromBottom}, ui_anchor::kLeft);
  row.members.push_back(&node);
}

// The bottom row, left to right: settings, credits, leaderboard, rate, shop. Settings stays first,
// so its fan of the sound and vibration switches rises at the same place.
RowLayout& AddSettings(Scene& scene, SceneNode& panel, GameMenu& menu, MenuRefs& refs) {
  using namespace ui_anchor;
  const Handle<GameMenu> m = &menu;
  RowLayout& row = *panel.AddComponent<RowLayout>();
  row.margin = kRowMargin;
  const glm::vec2 fanFromCorner{kRowMargin, kRowFromBottom};
  // The plate is the settings image the menu turns; the gear on it turns along.
  Button& settings =
      AddRoundButton(scene, panel, "SettingsButton", {}, Icon::Gear, Bind<&GameMenu::Settings>(m));
  InRow(row, settings.Node());
  Image* settingsImage = settings.Node().GetComponent<Image>();
  refs.settings = settingsImage;
  menu.settings = settingsImage;

  // The switches are plates like the row's, so they read as controls over the course; the menu
  // swaps the picture on the plate.
  Button& sound =
      AddFanSwitch(scene, panel, "SoundButton", Icon::SpeakerOn, Bind<&GameMenu::SoundButton>(m));
  Anchor(sound.Node(), {0.0f, 0.0f}, fanFromCorner + glm::vec2(0.0f, kFanStep), kLeft);
  Button& vibrate = AddFanSwitch(scene, panel, "VibrateButton", Icon::VibrationOn,
                                 Bind<&GameMenu::VibrateButton>(m));
  Anchor(vibrate.Node(), {0.0f, 0.0f}, fanFromCorner + glm::vec2(0.0f, 2 * kFanStep), kLeft);
  menu.soundButton = sound.Node().Child(0)->GetComponent<Image>();
  menu.vibrateButton = vibrate.Node().Child(0)->GetComponent<Image>();
  menu.settingChilds = {&sound.Node(), &vibrate.Node()};
  return row;
}

// The shop, its origin at the screen's right edge, from where it slides in; its items come with
// the shop itself.
void AddShopPanel(Scene& scene, SceneNode& root, float halfWidth, GameMenu& menu, MenuRefs& refs) {
  using namespace ui_anchor;
  const Handle<GameMenu> m = &menu;
  SceneNode& shop = AddGroup(scene, root, "ShopPanel", {halfWidth, 0.0f});
  Anchor(shop, kRight, {});
  refs.shopPanel = &shop;
  menu.shopPanel = &shop;
  UiAnchor* cover = AddCover(scene, shop, "ShopBackground", kShopBackground, true)
                        .Node()
                        .GetComponent<UiAnchor>();
  cover->parentAnchor = kLeft;
  cover->ApplyNow();
  // The shop's header sits under the read-outs, which the shop shows too: the balance is what
  // its prices are read against.
  AddTopReadouts(scene, shop, "Shop", kLeft);
  // Its box no wider than the word, clear of the back control on its left.
  Anchor(AddLabel(scene, shop, "ShopTitle", {}, {500.0f, 140.0f}, "SHOP", 100.0f, kText,
                  FontStyle::Bold)
             .Node(),
         kTop, kShopHeaderFromTop, kLeft);
  // Top left, where a back control is looked for; round and large enough for a thumb.
  Anchor(AddRoundButton(scene, shop, "ShopBackButton", {}, Icon::Close,
                        Bind<&GameMenu::GoBackToMenu>(m))
             .Node(),
         kTopLeft, kShopBackFromCorner, kLeft);
}

// The side panels over the menu, each closed by its own control.
void AddSidePanels(Scene& scene, SceneNode& root, GameMenu& menu, MenuRefs& refs) {
  const Handle<GameMenu> m = &menu;
  SceneNode& credits =
      AddModal(scene, root, "CreditsPanel", "CREDITS",
               "Plinkora, a one-touch arcade game.\n\nPictures and sounds are "
               "made by the game's own code.\nText set in League Spartan and DejaVu Sans.");
  refs.creditsPanel = &credits;
  menu.creditsPanel = &credits;
  Handle<SceneNode> creditsHandle = &credits;
  AddCloseButton(scene, ModalCard(credits), "CreditsCloseButton", "CLOSE",
                 [creditsHandle] { SetActive(creditsHandle, false); });

  SceneNode& rate = AddModal(scene, root, "RatePanel", "ENJOYING IT?",
                             "A rating helps other players find Plinkora.");
  refs.ratePanel = &rate;
  menu.ratePanel = &rate;

  SceneNode& received = AddModal(scene, root, "DiamondsReceivedPanel", "+20 DIAMONDS",
                                 "Thanks for watching! The diamonds are in your balance.");
  refs.diamondsReceivedPanel = &received;
  menu.diamondsReceivedPanel = &received;
  AddCloseButton(scene, ModalCard(received), "DiamondsReceivedCloseButton", "OK",
                 Bind<&GameMenu::DisableDiamondsReceivedPanel>(m));
}

// The rest of the bottom row: children of the menu panel, so they slide with it.
void AddRowButtons(Scene& scene, SceneNode& panel, RowLayout& row, GameMenu& menu,
                   const MenuRefs& refs) {
  const Handle<GameMenu> m = &menu;
  const Handle<SceneNode> creditsHandle = refs.creditsPanel;
  const Handle<SceneNode> rateHandle = refs.ratePanel;
  // The atlas has no "about" picture; a bold "i" is the sign players know for it.
  Button& creditsButton = AddRoundButton(scene, panel, "CreditsButton", {},
                                         [creditsHandle] { SetActive(creditsHandle, true); });
  InRow(row, creditsButton.Node());
  AddLabel(scene, creditsButton.Node(), "CreditsButtonLabel", {0.0f, 0.0f},
           {kRowButton, kRowButton}, "i", 90.0f, kText, FontStyle::Bold);
  // Shown once signed in to the game service; the service gives it its press.
  SceneNode& board =
      AddIcon(scene, panel, "LeaderboardButton", Icon::Disc, {}, kRowButton, kPlate).Node();
  InRow(row, board);
  AddIcon(scene, board, "LeaderboardIcon", Icon::Leaderboard, {0.0f, 0.0f}, kRowIcon, kText);
  menu.leaderBoardMenuButton = &board;
  InRow(row, AddRoundButton(scene, panel, "RateButton", {}, Icon::Star, [rateHandle] {
               SetActive(rateHandle, true);
             }).Node());
  InRow(row, AddRoundButton(scene, panel, "ShopButton", {}, Icon::Diamond,
                            Bind<&GameMenu::ShopButton>(m))
                 .Node());
}

}  // namespace

MenuRefs BuildMenu(Scene& scene, const RunUiRefs& run) {
  MenuRefs refs;
  GameMenu& menu = AddGameMenu(scene, run, refs);
  Canvas& canvas = AddCanvas(scene, "Menu Canvas", kMenuCanvasOrder);
  SceneNode& root = canvas.Node();
  // The screen's half width in canvas units: the menu panel's origin is the left edge and the
  // shop's the right edge, so sliding one origin to the other edge moves a whole panel in or out.
  // Their anchors keep them there when the screen changes shape; the shop's content is laid out
  // on the screen that starts at its origin, as the menu's is.
  const float halfWidth = canvas.Size().x / 2;
  SceneNode& background = AddCover(scene, root, "BackgroundPanel", kBackground, false).Node();
  refs.backgroundPanel = &background;
  menu.backgroundPanel = &background;

  SceneNode& panel = AddMenuPanel(scene, root, halfWidth, menu, refs);
  RowLayout& row = AddSettings(scene, panel, menu, refs);
  AddShopPanel(scene, root, halfWidth, menu, refs);
  AddSidePanels(scene, root, menu, refs);
  AddRowButtons(scene, panel, row, menu, refs);
  row.Apply();
  return refs;
}

}  // namespace plk
