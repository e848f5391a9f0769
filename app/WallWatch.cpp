#include "app/WallWatch.h"

#include <algorithm>
#include <cmath>

namespace plk {
namespace {

// A top that moved less than this between frames is taken as standing still.
constexpr float kStill = 1e-5f;
// Heights this close count as the same turning height.
constexpr float kSameHeight = 1e-3f;
// Durations outside this range are sighting errors.
constexpr float kMinDuration = 0.1f;
constexpr float kMaxDuration = 10.0f;

// The walls ease out quadratically: the share of a leg's way done after a share s of its time.
float Ease(float s) { return s * (2.0f - s); }
// ... and back: the share of time after which a share f of the way is done.
float Unease(float f) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - std::clamp(f, 0.0f, 1.0f))); }

}  // namespace

void WallWatch::Observe(float top, double time, Turns& turns) {
  if (!seen_) {
    seen_ = true;
    lastT_ = time;
    lastY_ = top;
    return;
  }
  const float step = top - lastY_;
  if (time <= lastT_) return;
  speed_ = step / static_cast<float>(time - lastT_);
  if (std::abs(step) > kStill) {
    const int dir = step > 0.0f ? 1 : -1;
    if (dir != dir_) {
      // A turn: the new leg started where the wall was last seen.
      if (dir_ > 0) turns.high = turns.highKnown ? std::max(turns.high, lastY_) : lastY_;
      if (dir_ > 0) turns.highKnown = true;
      if (dir_ < 0) turns.low = turns.lowKnown ? std::min(turns.low, lastY_) : lastY_;
      if (dir_ < 0) turns.lowKnown = true;
      const bool atTurn = (dir_ > 0 && std::abs(lastY_ - turns.high) < kSameHeight) ||
                          (dir_ < 0 && std::abs(lastY_ - turns.low) < kSameHeight);
      if (legFromTurn_ && atTurn) lastLegDuration_ = static_cast<float>(lastT_ - legFromT_);
      legFromTurn_ = atTurn;
      dir_ = dir;
      legFrom_ = lastY_;
      legFromT_ = lastT_;
      firstT_ = time;
      firstY_ = top;
    }
    latestT_ = time;
    latestY_ = top;
  }
  lastT_ = time;
  lastY_ = top;
}

bool WallWatch::Solve(const Turns& turns, double& t0, float& duration, float& target) const {
  if (dir_ == 0) return false;
  if (dir_ > 0 ? !turns.highKnown : !turns.lowKnown) return false;
  target = dir_ > 0 ? turns.high : turns.low;
  const float span = target - legFrom_;
  if (std::abs(span) < kSameHeight) return false;
  const float s1 = Unease((firstY_ - legFrom_) / span);
  const float sn = Unease((latestY_ - legFrom_) / span);
  if (sn - s1 > 0.05f && latestT_ > firstT_) {
    duration = static_cast<float>(latestT_ - firstT_) / (sn - s1);
  } else if (lastLegDuration_ > 0.0f) {
    duration = lastLegDuration_;
  } else {
    return false;
  }
  if (duration < kMinDuration || duration > kMaxDuration) return false;
  t0 = latestT_ - static_cast<double>(sn * duration);
  return true;
}

float WallWatch::Predict(double time, const Turns& turns) const {
  if (!seen_ || dir_ == 0) return lastY_;
  double t0 = 0.0;
  float duration = 0.0f;
  float target = 0.0f;
  const bool solved = Solve(turns, t0, duration, target);
  return At(time, turns, solved, t0, duration, target);
}

void WallWatch::PredictEvery(double from, double step, const Turns& turns, std::span<float> out,
                             size_t first) const {
  if (first >= out.size()) return;
  if (!seen_ || dir_ == 0) {
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), lastY_);
    return;
  }
  double t0 = 0.0;
  float duration = 0.0f;
  float target = 0.0f;
  const bool solved = Solve(turns, t0, duration, target);
  for (size_t i = first; i < out.size(); ++i)
    out[i] = At(from + static_cast<double>(i) * step, turns, solved, t0, duration, target);
}

float WallWatch::At(double time, const Turns& turns, bool solved, double t0, float duration,
                    float target) const {
  if (!solved) {
    // No model yet: carry on at the speed last seen, within the heights seen.
    float y = lastY_ + speed_ * static_cast<float>(time - lastT_);
    if (turns.highKnown) y = std::min(y, turns.high);
    if (turns.lowKnown) y = std::max(y, turns.low);
    return y;
  }
  const float u = static_cast<float>((time - t0) / duration);
  if (u <= 1.0f) return legFrom_ + (target - legFrom_) * Ease(std::max(u, 0.0f));
  // Later legs run from turn to turn with the same duration.
  if (!turns.highKnown || !turns.lowKnown) return target;
  const float legs = u - 1.0f;
  const int whole = static_cast<int>(legs);
  const float s = legs - static_cast<float>(whole);
  const bool towardTarget = whole % 2 == 1;
  const float from = towardTarget ? (dir_ > 0 ? turns.low : turns.high) : target;
  const float to = towardTarget ? target : (dir_ > 0 ? turns.low : turns.high);
  return from + (to - from) * Ease(s);
}

}  // namespace plk
