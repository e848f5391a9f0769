#pragma once
#include "game/rewards/OfferTimer.h"

namespace plk {

class Revive;

// The revive offer's countdown: at time-out the offer is declined and the run ends.
class ReviveTimer final : public OfferTimer {
 public:
  Handle<SceneNode>& CloseRevivePanelButton = closeButton;  // the timer's fields by their names
  float& timeToShowRevivePanel = timeToShow;
  Handle<Revive> _revive;  // the revive flow, looked up at Started

  // Before the first frame: finds the revive flow and hides the close control.
  void Started() override;

 private:
  void TimeOut() override;
};

}  // namespace plk
