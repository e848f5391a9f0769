#pragma once
#include "game/rewards/OfferTimer.h"

namespace plk {

// The earn-double offer's countdown: at time-out the offer is withdrawn and the game-over panel
// shows the run's diamonds undoubled.
class Earn2xTimer final : public OfferTimer {
 public:
  Handle<SceneNode>& CloseEarn2xPanelButton = closeButton;  // the timer's fields by their names
  float& timeToShowEarn2xPanel = timeToShow;
  Handle<SceneNode> earn2xPanel;  // the earn-double panel, hidden at time-out

 private:
  void TimeOut() override;
};

}  // namespace plk
