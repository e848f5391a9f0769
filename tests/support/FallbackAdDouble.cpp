/*
 * Stands in for an ad network by logging calls and holding completions back. A shown placement
 * waits for Complete to queue its result, a refused one is queued at once, and DeliverEvents hands
 * the queue out.
 */
#include "tests/support/FallbackAdDouble.h"

#include <algorithm>
#include <utility>

namespace plk {

bool FallbackAdDouble::Initialise(std::string_view gameId, bool testMode) {
  calls.push_back("Initialise " + std::string(gameId) + (testMode ? " test" : ""));
  return IsWellFormedGameId(gameId);
}

bool FallbackAdDouble::IsReady(std::string_view placement) const {
  return std::find(readyPlacements.begin(), readyPlacements.end(), placement) !=
         readyPlacements.end();
}

void FallbackAdDouble::Show(std::string_view placement, Completion completion) {
  calls.push_back("Show " + std::string(placement));
  // A second Show fails without disturbing the video on screen, and its answer still waits for
  // DeliverEvents.
  if (!IsReady(placement) || !showing_.empty()) {
    pending_.push_back({std::move(completion), AdResult::Failed});
    return;
  }
  showing_ = placement;
  completion_ = std::move(completion);
}

void FallbackAdDouble::Complete(AdResult result) {
  if (showing_.empty()) return;
  showing_.clear();
  pending_.push_back({std::move(completion_), result});
  completion_ = nullptr;
}

void FallbackAdDouble::DeliverEvents() { CallAll(pending_, delivering_); }

}  // namespace plk
