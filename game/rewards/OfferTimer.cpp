/*
 * Counts game time towards the offer's limit, reveals the close control on the way and hands the
 * ending to the subclass's TimeOut. Time-out and an outside Decline take the same path, which
 * clears the elapsed time first.
 */
#include "game/rewards/OfferTimer.h"

#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"

namespace plk {
namespace {

constexpr float kCloseButtonAt = 0.25f;  // of the offer time
constexpr float kPopInScale = 0.1f;
constexpr float kPopInTime = 0.3f;

}  // namespace

void OfferTimer::Started() { HideCloseButton(); }

void OfferTimer::HideCloseButton() {
  if (SceneNode* button = closeButton.Get()) button->SetActive(false);
}

void OfferTimer::EveryFrame() {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (!gm || gm->gameState == GameManager::GameState::NotStarted || !Node().ActiveInScene()) return;
  timeSincePlayerDied += Clock().DeltaTime();
  SceneNode* button = closeButton.Get();
  // With 5 seconds to show, this is reached at 1.25. Without the flag, every later frame would
  // shrink the button and restart its tween.
  if (button && timeSincePlayerDied >= kCloseButtonAt * timeToShow && !executed) {
    executed = true;
    button->SetActive(true);
    button->SetLocalScale(glm::vec3(kPopInScale));
    Tweens().Scale(*button, glm::vec3(1.0f), {.duration = kPopInTime});
  }
  if (timeSincePlayerDied >= timeToShow) Decline();
  UpdateFillAmount();
}

void OfferTimer::Decline() {
  // Cleared before TimeOut, so the fill update that follows in EveryFrame draws 0.
  timeSincePlayerDied = 0.0f;
  TimeOut();
}

void OfferTimer::UpdateFillAmount() {
  Image* image = timerImage.Get();
  if (image && image->type == Image::Type::Filled)
    image->fillAmount = timeSincePlayerDied / timeToShow;
}

}  // namespace plk
