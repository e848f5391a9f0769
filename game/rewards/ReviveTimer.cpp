/*
 * Finds the Revive at start so that time-out can close its panel, then hides the close button.
 */
#include "game/rewards/ReviveTimer.h"

#include "game/rewards/Revive.h"
#include "platform/engine/Scene.h"

namespace plk {

void ReviveTimer::Started() {
  _revive = GetScene().FindObjectOfType<Revive>();
  OfferTimer::Started();
}

void ReviveTimer::TimeOut() {
  if (Revive* revive = _revive.Get()) revive->DisableRevivePanel();
  HideCloseButton();
}

}  // namespace plk
