#pragma once
#include <string>
#include <vector>

#include "platform/services/FallbackAdNetwork.h"

namespace plk {

// A fallback network for tests: the test names the ready placements, every call is recorded, and
// the test ends the shown video with Complete; the completion runs at DeliverEvents, as the
// real network's does.
class FallbackAdDouble final : public FallbackAdNetwork {
 public:
  bool supported = true;                     // what IsSupported answers
  std::vector<std::string> readyPlacements;  // the placements IsReady answers true for
  std::vector<std::string> calls;            // each call, such as "Initialise 1234567 test"

  // The placement on screen; empty when none.
  const std::string& Showing() const { return showing_; }
  // Ends the shown video with `result` (nothing when none shows).
  void Complete(AdResult result);

  bool IsSupported() const override { return supported; }
  bool Initialise(std::string_view gameId, bool testMode) override;
  bool IsReady(std::string_view placement) const override;
  void Show(std::string_view placement, Completion completion) override;
  void DeliverEvents() override;

 private:
  std::string showing_;             // the placement on screen; empty when none
  Completion completion_;           // of the placement on screen
  std::vector<Answer> pending_;     // answers for the next delivery
  std::vector<Answer> delivering_;  // the batch being handed out
};

}  // namespace plk
