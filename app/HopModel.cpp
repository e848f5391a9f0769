#include "app/HopModel.h"

#include <cmath>

namespace plk {
namespace {

// Later flights count more: the first hop of a run starts from a slightly different state of the
// piece's damping than the ones after it.
constexpr float kLearnRate = 0.4f;
// The tail's velocity and gravity are read over this many entries (0.1 s).
constexpr int kTailSpan = 6;

}  // namespace

void HopModel::BeginFlight(glm::vec2 origin, double time) {
  flying_ = true;
  origin_ = origin;
  start_ = time;
  lastBin_ = 0;
  lastValue_ = glm::vec2(0.0f);
}

void HopModel::Skip(glm::vec2 position, double time) {
  const int bin = static_cast<int>(std::lround(Elapsed(time) / kBin));
  if (!flying_ || bin <= lastBin_) return;
  lastBin_ = bin;
  lastValue_ = position - origin_;
}

void HopModel::Observe(glm::vec2 position, double time) {
  if (!flying_) return;
  const int bin = static_cast<int>(std::lround(Elapsed(time) / kBin));
  if (bin <= lastBin_) return;
  if (bin > kBins) {
    flying_ = false;
    return;
  }
  const glm::vec2 value = position - origin_;
  // Frames longer than one entry leave gaps; they are filled along the straight line between.
  for (int b = lastBin_ + 1; b <= bin; ++b) {
    const float u = static_cast<float>(b - lastBin_) / static_cast<float>(bin - lastBin_);
    Learn(b, lastValue_ + (value - lastValue_) * u);
  }
  lastBin_ = bin;
  lastValue_ = value;
  FitTail();
}

void HopModel::Learn(int bin, glm::vec2 value) {
  ++revision_;
  if (bin <= end_) {
    table_[bin] += (value - table_[bin]) * kLearnRate;
  } else if (bin == end_ + 1) {
    table_[bin] = value;
    end_ = bin;
  }
}

void HopModel::FitTail() {
  if (end_ < 2 * kTailSpan) return;
  ++revision_;
  const float span = kTailSpan * kBin;
  const glm::vec2 late = (table_[end_] - table_[end_ - kTailSpan]) / span;
  const glm::vec2 early = (table_[end_ - kTailSpan] - table_[end_ - 2 * kTailSpan]) / span;
  tailVelocity_ = late;
  // Only a falling tail tells gravity; a rising one is still damped.
  if (late.y < 0.0f && early.y < 0.0f) {
    const float g = (late.y - early.y) / span;
    if (g < -1.0f && g > -40.0f) tailGravity_ = g;
  }
}

glm::vec2 HopModel::At(float elapsed) const {
  if (elapsed <= 0.0f) return glm::vec2(0.0f);
  const float pos = elapsed / kBin;
  if (pos <= static_cast<float>(end_)) {
    const int i = static_cast<int>(pos);
    const float u = pos - static_cast<float>(i);
    if (i >= end_) return table_[end_];
    return table_[i] + (table_[i + 1] - table_[i]) * u;
  }
  // The velocity is taken half a span back, where the fit measured it.
  const float tau = elapsed - static_cast<float>(end_) * kBin;
  const float vy = tailVelocity_.y + tailGravity_ * (0.5f * kTailSpan * kBin);
  return table_[end_] +
         glm::vec2(tailVelocity_.x * tau, vy * tau + 0.5f * tailGravity_ * tau * tau);
}

}  // namespace plk
