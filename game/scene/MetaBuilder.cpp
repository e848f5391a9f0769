#include "game/scene/MetaBuilder.h"

#include <functional>
#include <string>

#include "game/menus/FreeGiftManager.h"
#include "game/menus/GameMenu.h"
#include "game/menus/LeaderboardScreen.h"
#include "game/menus/ShareScript.h"
#include "game/run/GameManager.h"
#include "game/run/GameOverCard.h"
#include "game/run/Star.h"
#include "game/run/StarParent.h"
#include "game/scene/MenuBuilder.h"
#include "game/scene/RunUiBuilder.h"
#include "game/scene/UiWidgets.h"
#include "game/services/Notifications.h"
#include "game/services/PlayServices.h"
#include "platform/engine/NodeName.h"
#include "platform/engine/Scene.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FlashNote.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

// Layout in canvas units: the 1080 x 2340 reference screen, origin at its centre, y up.

using namespace ui_color;

// Over the menu and the run's interface, under the fade: the gift notice, the leaderboard screen
// and the share picture's canvas.
constexpr int kMetaCanvasOrder = 2;

// The plates of round and wide controls, as the menu's bottom row has them.
constexpr glm::vec4 kPlate{0.16f, 0.2f, 0.34f, 0.95f};

// The gift control: a wide plate between the play control and the bottom row, where the eye
// passes on the way to play; the gift icon on its left, the countdown or the call to take the gift
// beside it.
constexpr float kGiftY = -600.0f;
constexpr glm::vec2 kGiftSize{600.0f, 150.0f};
constexpr float kGiftIconX = -220.0f;
constexpr float kGiftTextX = 50.0f;
constexpr glm::vec2 kGiftTextSize{440.0f, 110.0f};
constexpr float kGiftOfferY = 105.0f;
constexpr glm::vec2 kGiftOfferSize{440.0f, 80.0f};

// The rate prompt's five stars in a row under its question, 130 apart; the put-off and decline
// controls side by side at the card's foot.
constexpr float kRateTextY = 110.0f;
constexpr float kRateTextHeight = 200.0f;
constexpr float kStarsY = -130.0f;
constexpr float kStarStep = 130.0f;
constexpr float kStarSize = 115.0f;
constexpr float kRateFootY = -kCardSize.y / 2 + 130.0f;
constexpr glm::vec2 kRateFootSize{370.0f, 150.0f};
constexpr float kRateFootX = 200.0f;
// Star 1 and 2 are a poor rating; from star 3 on the store page opens.
constexpr int kGoodRatingFrom = 3;

// On the game-over card: the best score under the run's, over the restart control, and the share
// control right of the leaderboard's place at the card's foot.
constexpr float kHighScoreY = -60.0f;
constexpr glm::vec2 kSharePos{300.0f, -360.0f};
constexpr float kShareButton = 150.0f;

// The share picture: the course stays in view behind a dimmed veil, with a card that names the
// game and says the run's hits in the largest type on screen.
constexpr glm::vec4 kShareVeil{0.04f, 0.05f, 0.1f, 0.6f};
constexpr glm::vec2 kShareCardSize{900.0f, 1000.0f};
constexpr float kShareHitsFont = 300.0f;

// The leaderboard screen: a tall card with a header and eleven lines, the player's own in the
// accent colour. Its bottom edge stays above the menu's bottom row (whose top is at least 855
// under the centre in every shape), so no edge cuts across the row's controls.
constexpr glm::vec2 kBoardCardSize{960.0f, 1600.0f};
constexpr float kBoardTitleY = 700.0f;
constexpr float kBoardHeaderY = 580.0f;
constexpr float kBoardFirstRowY = 480.0f;
constexpr float kBoardRowStep = 100.0f;
constexpr float kBoardRankX = -330.0f;
constexpr float kBoardScoreX = -90.0f;
constexpr float kBoardDateX = 230.0f;
constexpr float kBoardFont = 50.0f;

void BuildServices(Scene& scene, const ServiceSettings& settings) {
  scene.CreateNode("Notifications")->AddComponent<Notifications>();
  scene.CreateNode("Play Services")->AddComponent<PlayServices>()->leaderboard_hits =
      settings.leaderboard_hits;
}

// A leaderboard place of the menu or the game-over panel becomes pressable: its picture (its own,
// else its first child's) takes the press and the service opens the board.
void MakeLeaderboardButton(Scene& scene, const Handle<SceneNode>& place) {
  if (!place) return;
  Image* picture = place->GetComponent<Image>();
  if (!picture && place->Child(0)) picture = place->Child(0)->GetComponent<Image>();
  if (picture) picture->raycastTarget = true;
  Scene* s = &scene;
  place->AddComponent<Button>()->AddSceneBinding([s] {
    if (PlayServices* services = PlayServices::Instance(*s)) services->ShowLeaderboard();
  });
}

void BuildGift(Scene& scene, SceneNode& menuPanel, SceneNode& metaCanvas, GameManager& gm,
               MetaRefs& refs) {
  FreeGiftManager* gift = scene.CreateNode("Free Gift Manager")->AddComponent<FreeGiftManager>();
  refs.gift = gift;
  // Its presses are the gift manager's to set, as the gift's look changes. The menu panel's origin
  // is the screen's left edge; the gift stays under the play control in any screen shape.
  SceneNode& control = AddPanel(scene, menuPanel, "GiftButton", {}, kGiftSize, kPlate).Node();
  Anchor(control, ui_anchor::kCentre, {0.0f, kGiftY}, ui_anchor::kLeft);
  gift->giftButton = control.AddComponent<Button>();
  AddIcon(scene, control, "GiftIcon", Icon::Gift, {kGiftIconX, 0.0f}, 100.0f, kAccent);
  gift->giftTimerText = &AddLabel(scene, control, "GiftTimerText", {kGiftTextX, 0.0f},
                                  kGiftTextSize, "", 64.0f, kText, FontStyle::Bold);
  SceneNode& ready = AddGroup(scene, control, "GiftReady", {kGiftTextX, 0.0f});
  AddLabel(scene, ready, "GiftReadyText", {0.0f, 0.0f}, kGiftTextSize, "FREE GIFT!", 68.0f, kAccent,
           FontStyle::Bold);
  gift->giftReadyButton = &ready;
  // The video offer rides on the control's top edge, so the countdown stays readable beside it.
  SceneNode& offer = AddGroup(scene, control, "GiftVideoOffer", {0.0f, kGiftOfferY});
  AddPanel(scene, offer, "GiftVideoOfferPlate", {0.0f, 0.0f}, kGiftOfferSize, kDiamond);
  AddLabel(scene, offer, "GiftVideoOfferText", {0.0f, 0.0f}, kGiftOfferSize, "+40 FOR A VIDEO",
           40.0f, kDarkText, FontStyle::Bold);
  gift->watchVideoAdButton = &offer;

  SceneNode& notice = AddModal(scene, metaCanvas, "GiftReceivedPanel", "+40 DIAMONDS",
                               "Your free gift is in your balance.\n\nThe next one is on its "
                               "way: come back in a few hours.");
  gm.giftReceivedPanel = &notice;
  Handle<GameManager> manager = &gm;
  AddCloseButton(scene, ModalCard(notice), "GiftReceivedCloseButton", "OK",
                 Bind<&GameManager::DisableGiftReceivedPanel>(manager));
}

// A rate panel's answer: `Choice` on the manager, then the panel closes. A star's answer only
// counts, and closes the panel, while the manager is there. The choice is a template argument so
// the handler holds two handles and fits a std::function without the heap.
template <void (GameManager::*Choice)(), bool kNeedsManager>
std::function<void()> RateChoice(Handle<GameManager> manager, Handle<SceneNode> panel) {
  return [manager, panel] {
    if (manager)
      ((*manager).*Choice)();
    else if (kNeedsManager)
      return;
    SetActive(panel, false);
  };
}

void BuildRatePrompt(Scene& scene, const Handle<SceneNode>& ratePanel, GameManager& gm,
                     MetaRefs& refs) {
  if (!ratePanel) return;
  SceneNode& card = ModalCard(*ratePanel);
  // The question is one short sentence: its box ends above the stars.
  if (SceneNode* question = card.FindChild(std::string(ratePanel->Name()) + "Text")) {
    question->SetLocalPosition({0.0f, kRateTextY, 0.0f});
    question->GetComponent<TextLabel>()->size.y = kRateTextHeight;
  }
  Handle<GameManager> manager = &gm;
  Handle<SceneNode> panel = ratePanel;
  SceneNode& row = AddGroup(scene, card, "RateStars", {0.0f, kStarsY});
  StarParent* parent = row.AddComponent<StarParent>();
  refs.stars = parent;
  for (int i = 0; i < static_cast<int>(parent->stars.size()); ++i) {
    const int stars = i + 1;
    const float x = (static_cast<float>(i) - 2.0f) * kStarStep;
    Button& button =
        AddButton(scene, row, "RateStar" + std::to_string(stars), Icon::StarOutline, {x, 0.0f},
                  {kStarSize, kStarSize}, kAccent,
                  stars >= kGoodRatingFrom
                      ? RateChoice<&GameManager::RateGameAbove2Stars, true>(manager, panel)
                      : RateChoice<&GameManager::RateGameUnder2Stars, true>(manager, panel));
    Star* star = button.Node().AddComponent<Star>();
    star->filledSprite = Icons::Get(Icon::Star);
    star->starNumber = static_cast<Star::StarNumber>(i);
    parent->stars[static_cast<size_t>(i)] = &button.Node();
  }

  const auto addFootButton = [&](const char* name, const char* text, float x, glm::vec4 color,
                                 std::function<void()> choice) {
    Button& button = AddButton(scene, card, name, Icon::RoundedRect, {x, kRateFootY}, kRateFootSize,
                               color, std::move(choice));
    AddLabel(scene, button.Node(), NodeName(name).Add("Label"), {0.0f, 0.0f}, kRateFootSize, text,
             56.0f, kDarkText, FontStyle::Bold);
  };
  addFootButton("RateLaterButton", "LATER", -kRateFootX, kAccent,
                RateChoice<&GameManager::RateLater, false>(manager, panel));
  addFootButton("RateNeverButton", "NEVER", kRateFootX, kSoftText,
                RateChoice<&GameManager::DontWantToRate, false>(manager, panel));
}

void BuildShare(Scene& scene, const RunUiRefs& run, GameManager& gm,
                const ServiceSettings& settings, MetaRefs& refs) {
  SceneNode& overPanel = *run.gameOverPanel;
  AddLabel(scene, overPanel, "HighScoreCaption", {-110.0f, kHighScoreY}, {200.0f, 70.0f}, "BEST",
           44.0f, kSoftText, FontStyle::Bold)
      .hAlign = TextLabel::HAlign::Right;
  TextLabel& best = AddLabel(scene, overPanel, "HighScoreText", {110.0f, kHighScoreY},
                             {200.0f, 70.0f}, "0", 56.0f, kAccent, FontStyle::Bold);
  best.hAlign = TextLabel::HAlign::Left;
  gm.highScoreText = &best;

  ShareScript* share = scene.CreateNode("Share Script")->AddComponent<ShareScript>();
  refs.share = share;
  share->storeLink = settings.storeLink;
  share->gameUIcanvas = overPanel.Parent();
  Handle<ShareScript> sharer = share;
  Handle<FlashNote> note = run.actionNote;
  Button& button = AddButton(scene, overPanel, kShareButtonName, Icon::Disc, kSharePos,
                             {kShareButton, kShareButton}, kPlate, [sharer, note] {
                               if (!sharer) return;
                               const bool busy = sharer->IsProcessing();
                               sharer->ShareBtnPress();
                               // The sheet's outcome is never known: the note claims only what
                               // is so once the interface is back, that the picture is taken.
                               if (!busy && note) note->Show("Picture ready to share");
                             });
  AddIcon(scene, button.Node(), "ShareIcon", Icon::Share, {0.0f, 0.0f}, 90.0f, kText);

  SceneNode& canvas = AddCanvas(scene, "ShareCanvas", kMetaCanvasOrder).Node();
  refs.shareCanvas = &canvas;
  share->CanvasShareObj = &canvas;
  AddCover(scene, canvas, "ShareVeil", kShareVeil, false);
  SceneNode& card =
      AddPanel(scene, canvas, "ShareCard", {0.0f, 0.0f}, kShareCardSize, kPanel).Node();
  AddLabel(scene, card, "ShareTitle", {0.0f, 380.0f}, {860.0f, 150.0f}, "PLINKORA", 120.0f, kText,
           FontStyle::Bold);
  AddLabel(scene, card, "ShareCaption", {0.0f, 220.0f}, {860.0f, 80.0f}, "I GOT", 64.0f, kSoftText,
           FontStyle::Bold);
  gm.hitsIn1RunShareText =
      &AddLabel(scene, card, "HitsIn1RunShareText", {0.0f, 20.0f}, {860.0f, 320.0f}, "0",
                kShareHitsFont, kAccent, FontStyle::Bold);
  TextLabel& hitsCaption = AddLabel(scene, card, "ShareHitsCaption", {0.0f, -190.0f},
                                    {860.0f, 90.0f}, "HITS", 72.0f, kText, FontStyle::Bold);
  if (run.gameOverCard) run.gameOverCard->shareCaption = &hitsCaption;
  AddLabel(scene, card, "ShareChallenge", {0.0f, -360.0f}, {860.0f, 80.0f},
           "Can you beat my score?", 56.0f, kSoftText);
}

void AddBoardLine(Scene& scene, SceneNode& parent, std::string_view name, float y,
                  LeaderboardScreen::RowLabels& labels, const char* rank, const char* score,
                  const char* date, const glm::vec4& color) {
  SceneNode& row = AddGroup(scene, parent, name, {0.0f, y});
  labels.row = &row;
  labels.rank = &AddLabel(scene, row, NodeName(name).Add("Rank"), {kBoardRankX, 0.0f},
                          {200.0f, 90.0f}, rank, kBoardFont, color, FontStyle::Bold);
  labels.score = &AddLabel(scene, row, NodeName(name).Add("Score"), {kBoardScoreX, 0.0f},
                           {260.0f, 90.0f}, score, kBoardFont, color, FontStyle::Bold);
  labels.date = &AddLabel(scene, row, NodeName(name).Add("Date"), {kBoardDateX, 0.0f},
                          {360.0f, 90.0f}, date, kBoardFont, color);
}

void BuildLeaderboard(Scene& scene, SceneNode& metaCanvas, MetaRefs& refs) {
  LeaderboardScreen* screen =
      scene.CreateNode("Leaderboard Screen")->AddComponent<LeaderboardScreen>();
  refs.leaderboard = screen;
  screen->rowColor = kText;
  screen->ownRowColor = kAccent;
  SceneNode& panel = AddModalPanel(scene, metaCanvas, "LeaderboardPanel");
  screen->panel = &panel;
  SceneNode& card =
      AddPanel(scene, panel, "LeaderboardCard", {0.0f, 0.0f}, kBoardCardSize, kPanel).Node();
  AddLabel(scene, card, "LeaderboardTitle", {0.0f, kBoardTitleY}, {900.0f, 130.0f}, "LEADERBOARD",
           90.0f, kText, FontStyle::Bold);
  LeaderboardScreen::RowLabels header;
  AddBoardLine(scene, card, "LeaderboardHeader", kBoardHeaderY, header, "RANK", "SCORE", "DATE",
               kSoftText);
  for (size_t i = 0; i < screen->rows.size(); ++i) {
    const float y = kBoardFirstRowY - static_cast<float>(i) * kBoardRowStep;
    AddBoardLine(scene, card, NodeName("LeaderboardRow").Add(i + 1), y, screen->rows[i], "", "", "",
                 kText);
  }
  screen->noScores = &AddLabel(scene, card, "LeaderboardEmpty", {0.0f, kBoardFirstRowY},
                               {900.0f, 90.0f}, "No scores yet: play a run!", kBoardFont, kSoftText)
                          .Node();
  Handle<LeaderboardScreen> handle = screen;
  Button& close = AddButton(scene, card, "LeaderboardCloseButton", Icon::RoundedRect,
                            {0.0f, -kBoardCardSize.y / 2 + 130.0f}, kCloseSize, kAccent,
                            Bind<&LeaderboardScreen::Close>(handle));
  AddLabel(scene, close.Node(), "LeaderboardCloseButtonLabel", {0.0f, 0.0f}, kCloseSize, "CLOSE",
           60.0f, kDarkText, FontStyle::Bold);
  panel.SetActive(false);
}

}  // namespace

MetaRefs BuildMeta(Scene& scene, const RunUiRefs& run, const MenuRefs& menu) {
  MetaRefs refs;
  // The build's settings, or its defaults where the scene has none.
  static const ServiceSettings defaults;  // made once: every load reads the same
  const ServiceSettings* installed = scene.GetSystem<ServiceSettings>();
  const ServiceSettings& settings = installed ? *installed : defaults;
  BuildServices(scene, settings);
  GameManager& gm = *run.gameManager;
  gm.androidURL = settings.androidURL;
  gm.leaderboard_hits = settings.leaderboard_hits;

  SceneNode& metaCanvas = AddCanvas(scene, "Meta Canvas", kMetaCanvasOrder).Node();
  BuildGift(scene, *menu.gameMenuPanel, metaCanvas, gm, refs);
  BuildRatePrompt(scene, menu.ratePanel, gm, refs);
  BuildShare(scene, run, gm, settings, refs);
  BuildLeaderboard(scene, metaCanvas, refs);
  MakeLeaderboardButton(scene, menu.menu->leaderBoardMenuButton);
  MakeLeaderboardButton(scene, run.leaderBoardEnabledGameOverPanel);
  return refs;
}

}  // namespace plk
