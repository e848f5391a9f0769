#pragma once
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/services/PrimaryAdNetwork.h"

namespace plk {

// Takes the primary network's text events (it finds this component by its object's name) and
// turns them into the ad controller's completions. It sits on the controller's own object, so it
// outlives scene reloads with it.
class AdEventHandling final : public Component, public PrimaryAdNetwork::Receiver {
 public:
  // Before the first frame: names its object as the receiver of the network's events.
  void Started() override;
  // One event; the first of its known names that it contains decides ("LOADEDREWARDED" and
  // the rest change nothing).
  void onAdEventReceived(std::string_view ev) override;
};

}  // namespace plk
