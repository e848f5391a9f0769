/*
 * Simulates a rewarded-video network in which one loaded video serves any non-empty placement.
 * Show spends that load, the shared player reports the ending back, and the answer waits in a
 * queue until DeliverEvents hands it out.
 */
#include "platform/services/FallbackAdDesktop.h"

#include <utility>

#include "platform/engine/FrameClock.h"

namespace plk {

FallbackAdDesktop::FallbackAdDesktop(const FrameClock& clock, SimulatedVideo& video, AdFill fill,
                                     uint64_t seed)
    : clock_(clock), video_(video), loader_(fill, seed) {
  pending_.reserve(4);
  delivering_.reserve(4);
}

double FallbackAdDesktop::Now() const { return clock_.UnscaledTime(); }

bool FallbackAdDesktop::Initialise(std::string_view gameId, bool testMode) {
  initialised_ = IsWellFormedGameId(gameId);
  testMode_ = testMode;
  if (initialised_) loader_.Request(Now());
  return initialised_;
}

bool FallbackAdDesktop::IsReady(std::string_view placement) const {
  return initialised_ && !placement.empty() && loader_.Loaded() && !video_.Playing();
}

void FallbackAdDesktop::Show(std::string_view placement, Completion completion) {
  if (!IsReady(placement)) {
    // Even a refusal goes through the queue, so the completion is not run inside Show.
    pending_.push_back({std::move(completion), AdResult::Failed});
    return;
  }
  loader_.Consume();
  showing_ = std::move(completion);
  video_.Play(placement, "fallback", testMode_ ? "Test video" : "Rewarded video", *this);
}

void FallbackAdDesktop::VideoEnded(AdResult result) {
  pending_.push_back({std::move(showing_), result});
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  showing_ = nullptr;
  loader_.Request(Now());
}

void FallbackAdDesktop::DeliverEvents() {
  // Settled before the callbacks run, so a completion asking IsReady sees this frame's load.
  if (loader_.Settle(Now()) == AdLoader::Outcome::Failed) loader_.Request(Now() + kRetrySeconds);
  CallAll(pending_, delivering_);
}

}  // namespace plk
