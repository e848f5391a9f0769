#include "app/HumanSkill.h"

#include <algorithm>
#include <cmath>

namespace plk {
namespace {

// A simple reaction to something seen takes a person about a quarter of a second, most often a
// little less than the average and now and then much more: log-normal around 0.25 s, its spread a
// fifth of that, never under 0.15 s (no one is faster) and held under 0.6 s.
constexpr double kMedianReaction = 0.25;
constexpr double kReactionSpread = 0.2;
constexpr double kFastestReaction = 0.15;
constexpr double kSlowestReaction = 0.6;
// A tap timed to a moment foreseen (a wall coming to a good height) lands within about a twentieth
// of a second of it: a normal spread of 0.05 s, cut at three times that.
constexpr double kTimingSpread = 0.08;

}  // namespace

double HumanSkill::Reaction() {
  std::normal_distribution<double> logSeconds(std::log(kMedianReaction), kReactionSpread);
  return std::clamp(std::exp(logSeconds(random_)), kFastestReaction, kSlowestReaction);
}

double HumanSkill::Spread() {
  std::normal_distribution<double> seconds(0.0, kTimingSpread);
  return std::clamp(seconds(random_), -3.0 * kTimingSpread, 3.0 * kTimingSpread);
}

}  // namespace plk
