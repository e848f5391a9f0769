#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"

namespace plk {

struct DiamondsChanged;

// On the balance read-out: each time the stored balance is written the read-out swells by a
// quarter and settles back, so a payment or a purchase is seen where the diamonds are counted.
class BalancePulse final : public Component {
 public:
  static constexpr float kSwell = 1.25f;
  static constexpr float kOut = 0.1f;   // seconds to swell
  static constexpr float kBack = 0.2f;  // seconds to settle

  // Once at load: listens for changes of the balance.
  void Created() override;

 private:
  void OnDiamondsChanged(const DiamondsChanged& event);
  TweenHandle pulse_;
};

}  // namespace plk
