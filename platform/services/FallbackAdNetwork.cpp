/*
 * Checks game identifiers and delivers queued answers for the fallback networks.
 */
#include "platform/services/FallbackAdNetwork.h"

#include <utility>

namespace plk {

bool FallbackAdNetwork::IsWellFormedGameId(std::string_view gameId) {
  if (gameId.size() != kGameIdLength) return false;
  for (const char c : gameId)
    if (c < '0' || c > '9') return false;
  return true;
}

void FallbackAdNetwork::CallAll(std::vector<Answer>& pending, std::vector<Answer>& batch) {
  // Expects an empty batch: pending then comes out empty and takes whatever the completions queue
  // during the loop.
  std::swap(pending, batch);
  for (Answer& a : batch)
    if (a.completion) a.completion(a.result);
  batch.clear();
}

}  // namespace plk
