/*
 * Logs calls as text lines for tests to compare, and holds queued events until DeliverEvents hands
 * them over in order.
 */
#include "tests/support/PrimaryAdDouble.h"

#include <utility>

namespace plk {

void PrimaryAdDouble::Record(std::string_view call, std::string_view argument) {
  std::string line(call);
  if (!argument.empty()) line.append(" ").append(argument);
  calls.push_back(std::move(line));
}

bool PrimaryAdDouble::Initialise() {
  Record("Initialise", {});
  return initialiseSucceeds;
}

void PrimaryAdDouble::ShowRewardedVideo(std::string_view placement) {
  Record("ShowRewardedVideo", placement);
  // A shown video is no longer ready, as with the real network.
  ready = false;
}

void PrimaryAdDouble::SetEventReceiver(std::string_view objectName) {
  Record("SetEventReceiver", objectName);
  receiver_ = objectName;
}

void PrimaryAdDouble::DeliverEvents() {
  // Taking the batch first means an event sent while these are handled waits for the next delivery
  // instead of growing the vector being looped over.
  std::vector<std::string> batch = std::move(pending_);
  pending_.clear();
  for (const std::string& ev : batch) Hand(scene_, receiver_, ev);
}

}  // namespace plk
