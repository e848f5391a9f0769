#include "game/scene/RewardsBuilder.h"

#include <string>

#include "game/rewards/Earn2xAmount.h"
#include "game/rewards/Earn2xTimer.h"
#include "game/rewards/Revive.h"
#include "game/rewards/ReviveTimer.h"
#include "game/run/GameManager.h"
#include "game/scene/MenuBuilder.h"
#include "game/scene/RunUiBuilder.h"
#include "game/scene/UiWidgets.h"
#include "game/services/AD_Controller.h"
#include "game/services/AdEventHandling.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/engine/NodeName.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SlideIn.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiAnchor.h"

namespace plk {
namespace {

// Layout in canvas units: the 1080 x 2340 reference screen, origin at its centre, y up.
using namespace ui_color;

// Over the run's interface and the menu (1), under the fade (100): an offer covers whatever the
// run left on screen, and the video overlay covers the offer.
constexpr int kRewardsCanvasOrder = 2;
// Both offers are cards in the middle of the screen, the size of the menu's modal cards.
constexpr glm::vec2 kCardSize{860.0f, 900.0f};
// The video control is the card's one big target; the timer is a ring around it that fills as
// the offer runs out.
constexpr glm::vec2 kVideoButtonPos{0.0f, -200.0f};
constexpr float kVideoButton = 300.0f;
constexpr float kTimerRing = 360.0f;
constexpr float kVideoIcon = 150.0f;
// The close control in the card's top right corner, where a decline is looked for, clear of the
// title under it; the title, the text (two lines at most), the diamonds a doubling video would pay
// and the video control below, each box clear of the next.
constexpr glm::vec2 kClosePos{360.0f, 370.0f};
constexpr float kTitleY = 240.0f;
constexpr glm::vec2 kTitleSize{680.0f, 110.0f};
constexpr float kTextY = 115.0f;
constexpr glm::vec2 kTextSize{720.0f, 120.0f};
constexpr float kAmountY = 10.0f;
constexpr float kAmountHeight = 80.0f;
constexpr float kCloseSize = 110.0f;
// The countdown after a revive: one big digit over the paused course, above the wall the new
// piece sits on.
constexpr glm::vec2 kCountDownPos{0.0f, 350.0f};
constexpr float kCountDownFont = 320.0f;
// Where the revived piece appears, from the fourth wall's root: 0.8 over the block's top (8 above
// the root), as the run's first piece starts, so it drops onto the wall as the game comes back.
constexpr glm::vec3 kReviveOffset{0.0f, 8.8f, 0.0f};
// A plus sign sits just left of each balance icon: the video is offered where the diamonds are.
constexpr glm::vec2 kPlusFromIcon{-110.0f, 0.0f};
constexpr float kPlusSize = 80.0f;

AudioSource& AddTicking(Scene& scene, const char* name, const SoundBank& sounds) {
  AudioSource* source = scene.CreateNode(name)->AddComponent<AudioSource>();
  source->SetClip(sounds.Find("ticking"));
  source->SetPlayOnLoad(false);
  // It ticks for as long as its offer shows; the offer silences it when it goes.
  source->SetLoop(true);
  return *source;
}

// A dimmed offer panel with its card, title and line of text.
SceneNode& AddOfferPanel(Scene& scene, SceneNode& canvas, const std::string& name,
                         const char* title, const char* text) {
  SceneNode& panel = AddModalPanel(scene, canvas, name);
  SceneNode& card =
      AddPanel(scene, panel, NodeName(name).Add("Card"), {0.0f, 0.0f}, kCardSize, kPanel).Node();
  // The offers come up over a death: the card slides in and the dimming follows, so the piece's
  // explosion is seen first.
  SlideIn* entrance = card.AddComponent<SlideIn>();
  if (SceneNode* scrim = panel.FindChild(NodeName(name).Add("Scrim")))
    entrance->backdrop = scrim->GetComponent<Image>();
  AddLabel(scene, card, NodeName(name).Add("Title"), {0.0f, kTitleY}, kTitleSize, title, 80.0f,
           kText, FontStyle::Bold);
  TextLabel& line = AddLabel(scene, card, NodeName(name).Add("Text"), {0.0f, kTextY}, kTextSize,
                             text, 44.0f, kSoftText);
  line.wrap = true;
  return panel;
}

// The timer ring and the video control on an offer's card; the ring is the timer's image.
Image& AddVideoControl(Scene& scene, SceneNode& card, const std::string& name,
                       std::function<void()> onClick) {
  Image& ring = AddIcon(scene, card, NodeName(name).Add("TimerImage"), Icon::Disc, kVideoButtonPos,
                        kTimerRing, kAccent);
  ring.type = Image::Type::Filled;
  ring.fillMethod = Image::FillMethod::Radial360;
  ring.fillAmount = 0.0f;
  Button& button =
      AddButton(scene, card, NodeName(name).Add("VideoButton"), Icon::Disc, kVideoButtonPos,
                {kVideoButton, kVideoButton}, kText, std::move(onClick));
  AddIcon(scene, button.Node(), NodeName(name).Add("VideoIcon"), Icon::Play, {0.0f, 0.0f},
          kVideoIcon, kDarkText);
  return ring;
}

SceneNode& AddCloseControl(Scene& scene, SceneNode& card, std::string_view name,
                           std::function<void()> onClick) {
  return AddButton(scene, card, name, Icon::Close, kClosePos, {kCloseSize, kCloseSize}, kText,
                   std::move(onClick))
      .Node();
}

void AddAdController(Scene& scene, RewardsRefs& refs) {
  // One object for both: the network finds the handler by this name, and both outlive reloads.
  SceneNode* node = scene.CreateNode("Ad Controller");
  refs.adController = node->AddComponent<AD_Controller>();
  node->AddComponent<AdEventHandling>();
}

void AddRevive(Scene& scene, const SoundBank& sounds, SceneNode& canvas, RewardsRefs& refs) {
  Revive* revive = scene.CreateNode("Revive")->AddComponent<Revive>();
  refs.revive = revive;
  revive->playerInstantiateOffset = kReviveOffset;
  revive->countDownAudio = sounds.Find("countdownTick");
  revive->reviveTickingSound = &AddTicking(scene, "ReviveTicking", sounds);

  SceneNode& panel =
      AddOfferPanel(scene, canvas, "RevivePanel", "SECOND CHANCE", "Watch a video to play on.");
  refs.revivePanel = &panel;
  revive->revivePanel = &panel;
  SceneNode& card = ModalCard(panel);
  ReviveTimer* timer = panel.AddComponent<ReviveTimer>();
  refs.reviveTimer = timer;
  Scene* s = &scene;
  timer->timerImage = &AddVideoControl(scene, card, "Revive", [s] {
    if (AD_Controller* ad = AD_Controller::Instance(*s)) ad->PlayRevivePlayerAd();
  });
  Handle<ReviveTimer> timerHandle = timer;
  timer->CloseRevivePanelButton =
      &AddCloseControl(scene, card, "ReviveCloseButton", Bind<&ReviveTimer::Decline>(timerHandle));

  revive->countDownText = &AddLabel(scene, canvas, "CountDownText", kCountDownPos, {600.0f, 400.0f},
                                    "", kCountDownFont, kAccent, FontStyle::Bold);
}

void AddEarn2x(Scene& scene, const SoundBank& sounds, SceneNode& canvas, GameManager& gm,
               RewardsRefs& refs) {
  gm.earn2xTickingSound = &AddTicking(scene, "Earn2xTicking", sounds);
  SceneNode& panel = AddOfferPanel(scene, canvas, "Earn2xPanel", "DOUBLE IT",
                                   "Watch a video to get the run's diamonds again.");
  refs.earn2xPanel = &panel;
  gm.earn2xDisplay = &panel;
  SceneNode& card = ModalCard(panel);
  AddIcon(scene, card, "Earn2xDiamondsIcon", Icon::Diamond, {-90.0f, kAmountY}, 70.0f, kDiamond);
  TextLabel& amount = AddLabel(scene, card, "Earn2xDiamondsText", {40.0f, kAmountY},
                               {200.0f, kAmountHeight}, "", 72.0f, kDiamond, FontStyle::Bold);
  amount.Node().AddComponent<Earn2xAmount>();

  Earn2xTimer* timer = panel.AddComponent<Earn2xTimer>();
  refs.earn2xTimer = timer;
  timer->earn2xPanel = &panel;
  Handle<GameManager> manager = &gm;
  timer->timerImage =
      &AddVideoControl(scene, card, "Earn2x", Bind<&GameManager::Earn2xDiamonds>(manager));
  Handle<Earn2xTimer> timerHandle = timer;
  SceneNode& no =
      AddCloseControl(scene, card, "Earn2xNoButton", Bind<&Earn2xTimer::Decline>(timerHandle));
  timer->CloseEarn2xPanelButton = &no;
  gm.earn2xNO = &no;
}

// Beside the balance icon named `icon` under `parent`; `slot` of the game manager's plus signs.
void AddPlusSign(Scene& scene, SceneNode& parent, const char* icon, const char* name,
                 GameManager& gm, size_t slot) {
  const SceneNode* balanceIcon = parent.FindChild(icon);
  if (!balanceIcon) return;
  const glm::vec2 at = glm::vec2(balanceIcon->LocalPosition()) + kPlusFromIcon;
  Handle<GameManager> manager = &gm;
  Button& sign = AddButton(scene, parent, name, Icon::Disc, at, {kPlusSize, kPlusSize}, kDiamond,
                           Bind<&GameManager::VideoAds>(manager));
  // Held where the icon is held, so the two stay together in any screen shape.
  if (const UiAnchor* held = balanceIcon->GetComponent<UiAnchor>())
    Anchor(sign.Node(), held->anchor, held->offset + kPlusFromIcon, held->parentAnchor);
  AddLabel(scene, sign.Node(), NodeName(name).Add("Label"), {0.0f, 0.0f}, {kPlusSize, kPlusSize},
           "+", 64.0f, kDarkText, FontStyle::Bold);
  // Hidden until the game manager finds a video ready: shown from the start, it would vanish at
  // the first check, while the first videos still load, and come back at the next.
  sign.Node().SetActive(false);
  gm.plusSigns[slot] = &sign.Node();
}

}  // namespace

RewardsRefs BuildRewards(Scene& scene, const SoundBank& sounds, const RunUiRefs& run,
                         const MenuRefs& menu) {
  RewardsRefs refs;
  AddAdController(scene, refs);
  GameManager& gm = *run.gameManager;
  SceneNode& canvas = AddCanvas(scene, "Rewards Canvas", kRewardsCanvasOrder).Node();
  AddRevive(scene, sounds, canvas, refs);
  gm.revivePanel = refs.revivePanel;
  AddEarn2x(scene, sounds, canvas, gm, refs);
  if (menu.gameMenuPanel)
    AddPlusSign(scene, *menu.gameMenuPanel, "MenuBalanceIcon", "MenuPlusSign", gm, 0);
  if (menu.shopPanel) AddPlusSign(scene, *menu.shopPanel, "ShopBalanceIcon", "ShopPlusSign", gm, 1);
  return refs;
}

}  // namespace plk
