/*
 * Pays for a square landing in a wall's perfect zone and runs the read-outs that announce it.
 * TriggerEnter passes through a chain of refusals, then starts the pop tweens and pays through the
 * game manager; the tweens' completion callbacks hide the read-outs and restore the scales
 * recorded at Started. Separately, the wall's event switches the zone on or off, which restores or
 * fades the marker and toggles the collider. The marker's colour is captured at Created, ahead of
 * the subscription, so no fade can come before it.
 */
#include "game/player/PerfectionTester.h"

#include "game/course/CourseEvents.h"
#include "game/course/Wall.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

// The read-outs' alpha is tweened toward 255, not 1, so they turn opaque almost at once while
// they grow.
constexpr float kShownAlpha = 255.0f;
constexpr float kDisableFadeTime = 0.2f;

bool RunUnderWay(const Scene& scene) {
  const GameManager* gm = GameManager::Instance(scene);
  return gm && gm->gameState != GameManager::GameState::NotStarted;
}

void SetAlpha(TextLabel& label, float alpha) {
  glm::vec4 c = label.GetColor();
  c.a = alpha;
  label.SetColor(c);
}

}  // namespace

void PerfectionTester::Created() {
  if (const MeshRenderer* marker = Node().GetComponent<MeshRenderer>())
    initColor = marker->GetColor();
  GetScene().Events().Subscribe(*this, &PerfectionTester::OnPerfectZoneSwitched);
}

// Each wall speaks to the zone among its active children.
void PerfectionTester::OnPerfectZoneSwitched(const PerfectZoneSwitched& event) {
  const SceneNode* wallRoot = Node().Parent();
  if (!Node().ActiveInScene() || !wallRoot || wallRoot->GetComponent<Wall>() != event.wall) return;
  if (event.on)
    ResetPerfectionTester();
  else
    DisablePerfectionTester();
}

void PerfectionTester::Started() {
  if (SceneNode* display = diamondDisplay.Get()) {
    display->SetActive(false);
    // Recorded before any pop, because HideDiamondReadout goes back to this scale after each one.
    diamondTextInitScale = display->LocalScale();
  }
  if (TextLabel* text = perfectionText.Get()) {
    SetAlpha(*text, 0.0f);
    initScale = text->Node().LocalScale();
    text->Node().SetActive(false);
  }
}

void PerfectionTester::TriggerEnter(const Contact& other) {
  GameManager* gm = GameManager::Instance(GetScene());
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  if (gm->BurstModeEnabled()) return;
  if (!other.node || !other.node->GetComponent<Player>()) return;
  const SceneNode* wallRoot = Node().Parent();
  const Wall* wall = wallRoot ? wallRoot->GetComponent<Wall>() : nullptr;
  // Player::HitWall sets playerCollided, so a zone entered after the piece has already struck this
  // wall pays nothing.
  if (!wall || wall->playerCollided) return;
  Player* player = Player::Instance(GetScene());
  // Player::StrikeWall sets this flag at a life's first strike; until then a landing cannot be
  // perfect.
  if (!player || !player->collidedNthTime) return;
  if (!player->RaycastDownWards()) return;

  // The diamond and the perfect hit are paid whether or not there is a text to show.
  if (perfectionText) ShowReadouts();
  gm->IncreaseDiamonds(1);
  gm->PerfectHit();
}

void PerfectionTester::ShowReadouts() {
  if (!RunUnderWay(GetScene())) return;
  // The callbacks run when the tweens end, by which time this zone may be gone; a handle then
  // reads absent, where a captured this would dangle.
  Handle<PerfectionTester> self(this);
  if (TextLabel* text = perfectionText.Get()) {
    text->Node().SetActive(true);
    Tweens().Fade(*text, kShownAlpha, {.duration = timeToFade});
    Tweens().Scale(text->Node(), perfectionTextTargetScale,
                   {.duration = timeToFade, .onComplete = [self] {
                      if (PerfectionTester* t = self.Get()) t->HidePerfectText();
                    }});
  }
  SceneNode* display = diamondDisplay.Get();
  if (display) display->SetActive(true);
  TextLabel* amount = diamondText.Get();
  if (amount && display) {
    Tweens().Fade(*amount, kShownAlpha, {.duration = timeToFade});
    Tweens().Scale(*display, perfectionTextTargetScale,
                   {.duration = timeToFade, .onComplete = [self] {
                      if (PerfectionTester* t = self.Get()) t->HideDiamondReadout();
                    }});
  }
}

void PerfectionTester::HidePerfectText() {
  TextLabel* text = perfectionText.Get();
  if (!RunUnderWay(GetScene()) || !text) return;
  SetAlpha(*text, 0.0f);
  // The pop left the text at its target scale, so without this the next pop would have nothing to
  // grow.
  text->Node().SetLocalScale(initScale);
  text->Node().SetActive(false);
}

void PerfectionTester::HideDiamondReadout() {
  if (!RunUnderWay(GetScene())) return;
  if (SceneNode* display = diamondDisplay.Get()) {
    display->SetActive(false);
    display->SetLocalScale(diamondTextInitScale);
  }
  if (TextLabel* amount = diamondText.Get()) SetAlpha(*amount, 0.0f);
}

void PerfectionTester::ResetPerfectionTester() {
  if (MeshRenderer* marker = Node().GetComponent<MeshRenderer>()) marker->SetColor(initColor);
  if (BoxCollider* zone = Node().GetComponent<BoxCollider>()) zone->SetEnabled(true);
}

void PerfectionTester::DisablePerfectionTester() {
  // Only alpha changes: the target keeps the captured red, green and blue, and
  // ResetPerfectionTester brings the captured alpha back.
  if (MeshRenderer* marker = Node().GetComponent<MeshRenderer>())
    Tweens().Color(*marker, {initColor.r, initColor.g, initColor.b, 0.0f},
                   {.duration = kDisableFadeTime});
  // The collider goes off at once, not after the fade, so a marker still fading cannot pay.
  if (BoxCollider* zone = Node().GetComponent<BoxCollider>()) zone->SetEnabled(false);
}

}  // namespace plk
