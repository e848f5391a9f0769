#pragma once
#include <cstdint>
#include <string_view>

namespace plk {

// How a rewarded video ended, as the networks report it. Only Finished earns the reward.
enum class AdResult : uint8_t {
  Failed = 0,    // it could not be shown, or broke off
  Skipped = 1,   // the player closed it early
  Finished = 2,  // watched to the end
};

constexpr std::string_view AdResultName(AdResult result) {
  switch (result) {
    case AdResult::Failed:
      return "Failed";
    case AdResult::Skipped:
      return "Skipped";
    case AdResult::Finished:
      return "Finished";
  }
  return "Failed";
}

}  // namespace plk
