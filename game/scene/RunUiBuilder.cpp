#include "game/scene/RunUiBuilder.h"

#include <memory>

#include "game/levels/LevelManager.h"
#include "game/levels/LevelUpgrade.h"
#include "game/run/DiamondsText.h"
#include "game/run/GameManager.h"
#include "game/run/GameOverCard.h"
#include "game/run/LevelChangeFade.h"
#include "game/run/leveltext.h"
#include "game/scene/UiWidgets.h"
#include "platform/audio/SoundBank.h"
#include "platform/engine/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FlashNote.h"
#include "platform/ui/Image.h"
#include "platform/ui/SlideIn.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

// Layout in canvas units: the 1080 x 2340 reference screen, origin at its centre, y up. The course
// fills the lower part of the view (wall tops 1 to 4 world units above the bottom edge, about
// 234 canvas units each), so the read-outs sit in the top third, clear of the piece's hops.

using namespace ui_color;

// The read-outs are stacked so none crosses another's path, top to bottom (canvas y):
//   1005..1115  the top bar: the level and the balance in chips held to the top corners;
//    690..1062  the hit pop-up's column, 300 wide in the middle: it starts just above the run's
//               hits and rises to nine tenths of the screen's height while it grows by half;
//    440..680   the run's hits, the biggest number on screen, where the eye rests between taps;
//    345..415   the run's diamonds;
//    137..303   "PERFECT" and its "+1" at their full pop;
//   -621..130   the level-up notice's rise, with the diamonds it paid under it.
// Every shape of screen the game runs in is at least the reference's 2340 units tall, so the
// stack holds at every size; wider screens only spread the top bar further apart.
// The hit pop-up: two digits at full size, starting 70 units above the run's hits so that its
// rectangle, growing as it rises, never reaches down to them.
constexpr float kPopUpY = 760.0f;
constexpr float kPopUpFont = 110.0f;
constexpr glm::vec2 kPopUpSize{200.0f, 140.0f};
constexpr float kRunHitsY = 560.0f;
constexpr float kRunHitsFont = 180.0f;
constexpr glm::vec2 kRunHitsSize{560.0f, 240.0f};
constexpr float kRunDiamondsY = 380.0f;
// The level-up notice's node sits at the canvas origin, the view's centre, which the camera keeps
// at world y 0: the level manager lifts it to its local y + 2 as a world height, so it rises by 2
// world units (468 canvas units) while it shrinks to three quarters. Its text hangs 536 units
// under the node, so it comes up out of the course and stops under "PERFECT".
constexpr float kNoticeFont = 120.0f;
constexpr float kNoticeTextY = -536.0f;
// The diamonds paid show just under the notice's text and rise with it, so both read as one
// celebration.
constexpr float kDiamondDisplayY = kNoticeTextY - 170.0f;
// The notice's clip: fade in fast, hold, fade out. It outlasts the level manager's 1 s rise and
// shrink by 0.1 s so that its end, which hides the notice and puts it back, comes after their last
// step rather than being undone by it.
constexpr float kNoticeFadeIn = 0.15f;
constexpr float kNoticeHold = 0.65f;
constexpr float kNoticeFadeOut = 0.3f;
// The game-over panel fills the middle of the screen under the run's hits, which stay in view
// above it; the restart control is a wide plate in easy thumb reach.
constexpr glm::vec2 kGameOverPos{0.0f, -150.0f};
constexpr glm::vec2 kGameOverSize{860.0f, 900.0f};
constexpr glm::vec2 kRestartSize{520.0f, 160.0f};
constexpr float kScoreFont = 220.0f;
// The note that says what a press on the card did: high over the card, where the hit pop-up rose
// during the run, clear of the top bar and the run's hits.
constexpr float kNoteY = 880.0f;
constexpr glm::vec2 kNoteSize{900.0f, 110.0f};
constexpr glm::vec2 kBadgeSize{380.0f,
                               110.0f};  // as tall as the chips: the plate's rounded ends need it
constexpr float kBadgeY = 410.0f;
// The how-to-play card: large type, three short lines, a wide close control at its foot.
constexpr glm::vec2 kHowToPlaySize{900.0f, 1150.0f};
// The fade's one clip: black at once over the frame that asks for the reload, then clear over
// 0.3 s. The reloaded scene's overlay plays it again from its first frame, so the new scene comes
// up out of the dark; presses go through it, so the menu takes one at once.
constexpr float kFadeClearTime = 0.3f;
// Canvas orders: the run's interface under the menu's, the fade over everything.
constexpr int kRunCanvasOrder = 0;
constexpr int kFadeCanvasOrder = 100;

// The effects play in the course plane, 10 units in front of the camera.
constexpr float kEffectDepth = 10.0f;
// The diamond effect sparkles at the balance read-out (canvas (445, 1060) on the reference screen
// is world (1.9, 4.53)).
constexpr glm::vec3 kDiamondEffectPos{1.9f, 4.53f, kEffectDepth};

// A burst of golden flecks from the view's centre: big enough to read as a celebration, short
// (under a second) so it is gone before the next hop needs attention.
void SetUpLevelUpEffect(ParticleSystem& fx) {
  fx.looping = false;
  fx.playOnAwake = false;
  fx.duration = 0.2f;
  fx.rateOverTime = 0.0f;
  fx.bursts = {{.time = 0.0f, .count = 40}};
  fx.maxParticles = 40;
  fx.shape = EmitShape::Sphere;
  fx.radius = 0.3f;
  fx.startLifetime = {0.5f, 0.9f};
  fx.startSpeed = {3.0f, 6.0f};
  // Small tumbling squares read as confetti rather than blocks of the course.
  fx.startSize = {0.06f, 0.14f};
  fx.startRotation = {0.0f, 90.0f};
  fx.angularVelocity = {-360.0f, 360.0f};
  fx.startColor = kAccent;
  fx.colorAtDeath = {1.0f, 1.0f, 1.0f, 0.0f};
  fx.gravityModifier = 0.4f;
  fx.simulationSpace = SimulationSpace::World;
}

// A small cyan sparkle at the balance: says "diamonds went here" without covering the number.
void SetUpDiamondEffect(ParticleSystem& fx) {
  fx.looping = false;
  fx.playOnAwake = false;
  fx.duration = 0.1f;
  fx.rateOverTime = 0.0f;
  fx.bursts = {{.time = 0.0f, .count = 14}};
  fx.maxParticles = 14;
  fx.shape = EmitShape::Circle;
  fx.radius = 0.1f;
  fx.startLifetime = {0.3f, 0.5f};
  fx.startSpeed = {1.0f, 2.0f};
  fx.startSize = {0.04f, 0.08f};
  fx.startRotation = {0.0f, 90.0f};
  fx.startColor = kDiamond;
  fx.colorAtDeath = {1.0f, 1.0f, 1.0f, 0.0f};
  fx.simulationSpace = SimulationSpace::World;
}

ParticleSystem& AddEffect(Scene& scene, SceneNode& mainCamera, const char* name,
                          const glm::vec3& local) {
  SceneNode* node = scene.CreateNode(name, &mainCamera);
  node->SetLocalPosition(local);
  return *node->AddComponent<ParticleSystem>();
}

using Key = AnimatorKey;

// The run's two managers, with their sounds and the effects they play over the course.
void AddRunManagers(Scene& scene, const SoundBank& sounds, SceneNode& mainCamera, RunUiRefs& refs) {
  SceneNode* managerNode = scene.CreateNode("Game Manager");
  GameManager& gm = *managerNode->AddComponent<GameManager>();
  refs.gameManager = &gm;
  gm.hitSound = sounds.Find("hit");
  gm.perfectHitSound = sounds.Find("perfectHit");
  gm.playerDie = sounds.Find("death");
  gm.burstModeSound = sounds.Find("burstHit");

  SceneNode* levelNode = scene.CreateNode("Level Manager");
  LevelManager& lm = *levelNode->AddComponent<LevelManager>();
  refs.levelManager = &lm;
  lm.levelUpSound = sounds.Find("levelUp");

  ParticleSystem& levelUpFx =
      AddEffect(scene, mainCamera, "LevelUpEffect", {0.0f, 0.0f, kEffectDepth});
  SetUpLevelUpEffect(levelUpFx);
  lm.levelUpEffect = &levelUpFx;
  ParticleSystem& diamondFx =
      AddEffect(scene, mainCamera, "DiamondIncreaseEffect", kDiamondEffectPos);
  SetUpDiamondEffect(diamondFx);
  gm.diamondIncreaseEffect = &diamondFx;
}

// The in-run interface: the read-outs, the run's hits and diamonds, the hit pop-up.
SceneNode& AddRunReadouts(Scene& scene, SceneNode& canvas, GameManager& gm, RunUiRefs& refs) {
  SceneNode& inGame = AddGroup(scene, canvas, "In Game Menu", {0.0f, 0.0f});
  refs.inGameMenu = &inGame;
  AddTopReadouts(scene, inGame, "");

  TextLabel& hits = AddLabel(scene, inGame, "HitsIn1RunText", {0.0f, kRunHitsY}, kRunHitsSize, "0",
                             kRunHitsFont, kText, FontStyle::Bold);
  gm.hitsIn1RunText = &hits;
  AddIcon(scene, inGame, "RunDiamondsIcon", Icon::Diamond, {-45.0f, kRunDiamondsY}, 50.0f,
          kDiamond);
  TextLabel& runDiamonds = AddLabel(scene, inGame, "DiamondsIn1RunText", {65.0f, kRunDiamondsY},
                                    {160.0f, 70.0f}, "0", 52.0f, kDiamond, FontStyle::Bold);
  runDiamonds.hAlign = TextLabel::HAlign::Left;
  gm.diamondsIn1RunText = &runDiamonds;

  gm.hitsText = &AddLabel(scene, inGame, "HitsText", {0.0f, kPopUpY}, kPopUpSize, "", kPopUpFont,
                          kAccent, FontStyle::Bold);
  return inGame;
}

// The level-up notice and the diamonds it pays, over the in-run interface.
void AddLevelUpNotice(Scene& scene, SceneNode& inGame, LevelManager& lm, RunUiRefs& refs) {
  SceneNode& notice = AddGroup(scene, inGame, "LevelUpNotice", {0.0f, 0.0f});
  AddLabel(scene, notice, "LevelUpLabel", {0.0f, kNoticeTextY}, {960.0f, 170.0f}, "LEVEL UP!",
           kNoticeFont, kAccent, FontStyle::Bold);
  LevelUpgrade* upgrade = notice.AddComponent<LevelUpgrade>();
  refs.levelUpNotice = upgrade;
  Animator* noticeAnim = notice.AddComponent<Animator>();
  // Made once: every load plays the same clip.
  static const auto noticeClip = std::make_shared<const AnimatorClip>(
      AnimatorClip{.trigger = "LevelUpgrade",
                   .tracks = {{.target = "LevelUpLabel",
                               .keys = {{Key::Property::Alpha, {0, 0, 0, 0}, 0.0f},
                                        {Key::Property::Alpha, {1, 0, 0, 0}, kNoticeFadeIn},
                                        {Key::Property::Wait, {}, kNoticeHold},
                                        {Key::Property::Alpha, {0, 0, 0, 0}, kNoticeFadeOut}}}}});
  noticeAnim->AddClip(noticeClip);
  Handle<LevelUpgrade> upgradeHandle = upgrade;
  noticeAnim->AddEndEvent("LevelUpgrade",
                          Bind<&LevelUpgrade::DisableLevelUpgradeNotification>(upgradeHandle));
  lm.levelUpText = &notice;

  SceneNode& display = AddGroup(scene, notice, "DiamondDisplay", {0.0f, kDiamondDisplayY});
  AddIcon(scene, display, "DiamondDisplayIcon", Icon::Diamond, {-75.0f, 0.0f}, 90.0f, kDiamond);
  TextLabel& increment = AddLabel(scene, display, "DiamondIncrementText", {50.0f, 0.0f},
                                  {200.0f, 110.0f}, "", 84.0f, kDiamond, FontStyle::Bold);
  lm.diamondDisplay = &display;
  lm.diamondIncrementText = &increment;
}

// The game-over card: the run's score, the best, restart and the leaderboard's place.
void AddGameOverPanel(Scene& scene, SceneNode& canvas, GameManager& gm, RunUiRefs& refs) {
  Image& over = AddPanel(scene, canvas, "GameOverPanel", kGameOverPos, kGameOverSize, kPanel);
  SceneNode& overNode = over.Node();
  // It comes up over the piece's death: it waits below the screen a moment, then slides in, so
  // the explosion is seen first.
  overNode.AddComponent<SlideIn>();
  refs.gameOverPanel = &overNode;
  gm.gameOverPanel = &overNode;
  // A card built around the run's score: a small title, the hits in the biggest type on the
  // card, the best score under them (MetaBuilder), then the restart control; the "NEW BEST" badge
  // sits over the title at the card's top.
  AddLabel(scene, overNode, "GameOverTitle", {0.0f, 310.0f}, {800.0f, 80.0f}, "GAME OVER", 72.0f,
           kSoftText, FontStyle::Bold);
  GameOverCard* scoreCard = scene.CreateNode("Game Over Card")->AddComponent<GameOverCard>();
  refs.gameOverCard = scoreCard;
  // The score's box as tall as its line of type (a little under the type's size), between the
  // title's box and the caption's.
  scoreCard->score = &AddLabel(scene, overNode, "GameOverScore", {0.0f, 165.0f}, {700.0f, 210.0f},
                               "0", kScoreFont, kText, FontStyle::Bold);
  scoreCard->scoreCaption = &AddLabel(scene, overNode, "GameOverScoreCaption", {0.0f, 20.0f},
                                      {400.0f, 70.0f}, "HITS", 52.0f, kSoftText, FontStyle::Bold);
  SceneNode& badge =
      AddPanel(scene, overNode, "NewBestBadge", {0.0f, kBadgeY}, kBadgeSize, kAccent).Node();
  AddLabel(scene, badge, "NewBestText", {0.0f, 0.0f}, kBadgeSize, "NEW BEST", 56.0f, kDarkText,
           FontStyle::Bold);
  scoreCard->newBest = &badge;
  const Handle<GameManager> manager = &gm;
  Button& restart = AddButton(scene, overNode, "RestartButton", Icon::RoundedRect, {0.0f, -200.0f},
                              kRestartSize, kAccent, [manager] {
                                // The game has one scene, build index 0.
                                if (manager) manager->LoadScene(0);
                              });
  AddLabel(scene, restart.Node(), "RestartLabel", {0.0f, 0.0f}, kRestartSize, "RESTART", 72.0f,
           kDarkText, FontStyle::Bold);
  // The leaderboard's place on the panel: its icon once signed in, otherwise nothing (a note there
  // would read as a fault, and it would be false once a sign-in is read at the next load).
  SceneNode& withBoard = AddGroup(scene, overNode, "GameOverLeaderboard", {0.0f, -360.0f});
  AddIcon(scene, withBoard, "GameOverLeaderboardIcon", Icon::Leaderboard, {0.0f, 0.0f}, 130.0f,
          kText);
  refs.leaderBoardEnabledGameOverPanel = &withBoard;
  refs.leaderBoardDisabledGameOverPanel =
      &AddGroup(scene, overNode, "GameOverNoLeaderboard", {0.0f, -360.0f});
}

// The note that flashes what a press did.
void AddActionNote(Scene& scene, SceneNode& canvas, RunUiRefs& refs) {
  Image& notePlate = AddPanel(scene, canvas, "ActionNote", {0.0f, kNoteY}, kNoteSize, kPanel);
  FlashNote* note = notePlate.Node().AddComponent<FlashNote>();
  note->plate = &notePlate;
  note->text = &AddLabel(scene, notePlate.Node(), "ActionNoteText", {0.0f, 0.0f}, kNoteSize, "",
                         48.0f, kText, FontStyle::Bold);
  refs.actionNote = note;
}

// How to play: the first run's opening pause.
void AddHowToPlay(Scene& scene, SceneNode& canvas, GameManager& gm, RunUiRefs& refs) {
  SceneNode& howToNode = AddCover(scene, canvas, "HowToPlayPanel", kDim).Node();
  refs.howToPlayPanel = &howToNode;
  gm.howToPlayPanel = &howToNode;
  SceneNode& card =
      AddPanel(scene, howToNode, "HowToPlayCard", {0.0f, 0.0f}, kHowToPlaySize, kPanel).Node();
  AddLabel(scene, card, "HowToPlayTitle", {0.0f, 440.0f}, {820.0f, 130.0f}, "HOW TO PLAY", 88.0f,
           kText, FontStyle::Bold);
  TextLabel& rules = AddLabel(scene, card, "HowToPlayText", {0.0f, 60.0f}, {780.0f, 560.0f},
                              "Tap to hop up and forward.\n\nLand on the next wall to cling to it "
                              "and score a hit.\n\nStay in view: the course keeps moving.",
                              52.0f, kText);
  rules.wrap = true;
  Handle<SceneNode> howToHandle = &howToNode;
  Button& gotIt =
      AddButton(scene, card, "HowToPlayCloseButton", Icon::RoundedRect, {0.0f, -420.0f},
                kRestartSize, kAccent, [howToHandle] { SetActive(howToHandle, false); });
  AddLabel(scene, gotIt.Node(), "HowToPlayCloseLabel", {0.0f, 0.0f}, kRestartSize, "GOT IT", 72.0f,
           kDarkText, FontStyle::Bold);
}

// The fade over every scene reload, on a canvas over all the others.
void AddFade(Scene& scene, RunUiRefs& refs) {
  SceneNode& fadeCanvas = AddCanvas(scene, "Fade Canvas", kFadeCanvasOrder).Node();
  // Clear until it fades out; it never takes a press, even while opaque.
  SceneNode& fade = AddCover(scene, fadeCanvas, "Fade", {0.0f, 0.0f, 0.0f, 0.0f}, false).Node();
  Animator* fadeAnim = fade.AddComponent<Animator>();
  // Made once: every load plays the same clip.
  static const auto fadeClip = std::make_shared<const AnimatorClip>(AnimatorClip{
      .trigger = "FadeOut",
      .tracks = {
          {.target = "",
           .keys = {{Key::Property::Alpha, {1, 0, 0, 0}, 0.0f},
                    {Key::Property::Alpha, {0, 0, 0, 0}, kFadeClearTime, Ease::InOutQuad}}}}});
  fadeAnim->AddClip(fadeClip);
  fade.AddComponent<LevelChangeFade>();
  refs.fade = &fade;
}

}  // namespace

RunUiRefs BuildRunUi(Scene& scene, const SoundBank& sounds, SceneNode& mainCamera) {
  RunUiRefs refs;
  AddRunManagers(scene, sounds, mainCamera, refs);
  GameManager& gm = *refs.gameManager;
  SceneNode& canvas = AddCanvas(scene, "Run Canvas", kRunCanvasOrder).Node();
  SceneNode& inGame = AddRunReadouts(scene, canvas, gm, refs);
  AddLevelUpNotice(scene, inGame, *refs.levelManager, refs);
  AddGameOverPanel(scene, canvas, gm, refs);
  AddActionNote(scene, canvas, refs);
  AddHowToPlay(scene, canvas, gm, refs);
  AddFade(scene, refs);
  return refs;
}

}  // namespace plk
