#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "app/Bot.h"
#include "app/BotTuning.h"

// Where a hop goes: followed step by step through the walls and the rows' parts, and what its end
// is worth.
namespace plk {

using namespace bot;

namespace {

// What a landing beside a spike is worth: better than a fall, worse than a side strike.
constexpr float kBesideSpike = -40.0f;

}  // namespace

void Bot::Path::Measure() {
  minX = maxX = at[1].x;
  rightward = true;
  for (int m = 2; m <= kHorizon; ++m) {
    minX = std::min(minX, at[m].x);
    maxX = std::max(maxX, at[m].x);
    rightward = rightward && at[m].x >= at[m - 1].x;
  }
}

Bot::Sweep& Bot::SweepFrom(int slot, float x, const Path& path, int skip, float clearance) {
  Sweep& s = sweeps_[slot];
  if (s.made == plays_ && s.x == x && s.path == &path && s.skip == skip && s.clearance == clearance)
    return s;
  s.made = plays_;
  s.x = x;
  s.path = &path;
  s.skip = skip;
  s.clearance = clearance;
  s.filled = 1;
  // Only the parts and walls within the hop's sweep from left to right can be met.
  const float reachLeft = x + path.minX - half_.x;
  const float reachRight = x + path.maxX + half_.x;
  s.partCount = 0;
  for (int n = 0; n < nearPartCount_; ++n) {
    const PartEye& part = parts_[nearParts_[n]];
    const Sweep::Box b{part.left - clearance, part.right + clearance, part.low - clearance,
                       part.high + clearance, n};
    if (reachRight > b.left && reachLeft < b.right) s.parts[s.partCount++] = b;
  }
  s.wallCount = 0;
  for (int n = 0; n < nearCount_; ++n) {
    const WallEye& eye = walls_[near_[n]];
    if (n != skip && reachRight > eye.left && reachLeft < eye.right)
      s.walls[s.wallCount++] = {eye.left, eye.right, eye.hazard, n};
  }
  return s;
}

void Bot::Extend(Sweep& s, int end) const {
  end = std::min(kHorizon + 1, std::max(end, s.filled + kForeseeBlock));
  if (s.path->rightward && !stepByStep_) {
    ExtendRightward(s, end);
    return;
  }
  for (int m = s.filled; m < end; ++m) {
    // The same sums as Follow's, so the same overlaps.
    const float px = s.x + s.path->at[m].x;
    const float pl = px - half_.x, pr = px + half_.x;
    uint32_t over = 0;
    for (int j = 0; j < s.partCount; ++j)
      if (pr > s.parts[j].left && pl < s.parts[j].right) over |= 1u << j;
    for (int j = 0; j < s.wallCount; ++j)
      if (pr > s.walls[j].left && pl < s.walls[j].right) over |= 1u << (kNearParts + j);
    s.over[m] = over;
  }
  s.filled = end;
}

void Bot::ExtendRightward(Sweep& s, int end) const {
  // The same sums as Follow's, so the same overlaps; along a path that never turns back the piece
  // overlaps each part or wall across over one run of steps, found by halving.
  const auto right = [&](int m) { return s.x + s.path->at[m].x + half_.x; };
  const auto left = [&](int m) { return s.x + s.path->at[m].x - half_.x; };
  std::fill(s.over.begin() + s.filled, s.over.begin() + end, 0u);
  const auto mark = [&](float from, float to, uint32_t bit) {
    int lo = s.filled, hi = end;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (right(mid) > from)
        hi = mid;
      else
        lo = mid + 1;
    }
    for (int m = lo; m < end && left(m) < to; ++m) s.over[m] |= bit;
  };
  for (int j = 0; j < s.partCount; ++j) mark(s.parts[j].left, s.parts[j].right, 1u << j);
  for (int j = 0; j < s.wallCount; ++j)
    mark(s.walls[j].left, s.walls[j].right, 1u << (kNearParts + j));
  s.filled = end;
}

// Here beside Follow, which calls these at every step a hop passes over a wall: inlined there.
float Bot::Top(int n, int i) {
  if (i >= foreseen_[n]) ForeseeTo(n, i + 1);
  return tops_[n][i];
}

void Bot::NoteRoom(int n, int i, float gap) {
  RestPlan& p = plan_;
  const int step = i + noteAt_;
  float& room = p.room[n][step];
  room = std::min(room, std::abs(gap));
  float& own = p.momentRoom[noteMoment_][n];
  own = std::min(own, std::abs(gap));
  int16_t& first = p.momentFirst[noteMoment_][n];
  int16_t& last = p.momentLast[noteMoment_][n];
  first = std::min(first, static_cast<int16_t>(step));
  last = std::max(last, static_cast<int16_t>(step));
}

Bot::Outcome Bot::Follow(int k, glm::vec2 start, Sweep& sweep, float dt) {
  assert(start.x == sweep.x && sweep.made == plays_);
  const Path& path = *sweep.path;
  constexpr uint32_t kParts = (1u << kNearParts) - 1u;
  // Held in locals: the notes' stores would otherwise have them read again at every step.
  const bool noting = noteAt_ >= 0;
  const glm::vec2 half = half_;
  const float lowest = viewBottom_, highest = viewTop_ - kTopRoom;
  const float viewLeft = viewLeft_, viewSpeed = viewSpeed_, offset = restOffset_;
  float viewRoom = plan_.viewRoom;
  const int end = std::min(kHorizon, kGrid - 1 - k);
  Outcome out;
  for (int m = 1; m <= end && out.kind == Kind::Flying; ++m) {
    const int i = k + m;
    const glm::vec2 p = start + path.at[m];
    const float left = viewLeft + viewSpeed * static_cast<float>(i) * dt;
    if (noting) viewRoom = std::min(viewRoom, std::abs(p.x + half.x - left));
    if (p.y + half.y < lowest || p.y - half.y > highest || p.x + half.x < left) {
      out.kind = Kind::Dead;
      out.step = m;
      break;
    }
    if (m >= sweep.filled) Extend(sweep, m + 1);
    const uint32_t over = sweep.over[m];
    if (over == 0) continue;
    const float pb = p.y - half.y, pt = p.y + half.y;
    for (uint32_t bits = over & kParts; bits != 0; bits &= bits - 1) {
      const Sweep::Box& b = sweep.parts[std::countr_zero(bits)];
      if (pb >= b.high || pt <= b.low) continue;
      out.kind = parts_[nearParts_[b.n]].deadly ? Kind::Dead : Kind::Side;
      out.step = m;
      break;
    }
    for (uint32_t bits = over >> kNearParts; bits != 0 && out.kind == Kind::Flying;
         bits &= bits - 1) {
      const Sweep::Column& w = sweep.walls[std::countr_zero(bits)];
      const int n = w.n;
      const float top = Top(n, i) + offset;
      if (noting) NoteRoom(n, i, pb - (top + w.hazard));
      if (pb >= top + w.hazard) continue;
      out.wall = n;
      out.step = m;
      if (w.hazard > 0.0f) {
        out.kind = Kind::Dead;
        break;
      }
      const glm::vec2 before = start + path.at[m - 1];
      const float above = before.y - half.y - (Top(n, i - 1) + offset - 0.03f);
      if (noting) NoteRoom(n, i - 1, above);
      const bool fromAbove = above >= 0.0f;
      out.kind = fromAbove ? Kind::Land : Kind::Side;
      out.margin = std::min(p.x - w.left, w.right - p.x);
      out.x = p.x;
    }
  }
  if (noting) plan_.viewRoom = viewRoom;
  stepsLeft_ -= std::min(out.step, end);
  return out;
}

float Bot::Value(const Outcome& o, glm::vec2 from) const {
  switch (o.kind) {
    case Kind::Dead:
      return kDeath;
    case Kind::Flying:
      return kFlyingOn;
    case Kind::Side:
      return kSideStrike;
    case Kind::Land:
      break;
  }
  if (o.margin < -0.1f) return kOffTheEdge;
  // A piece landing by a wall's edge with a spike beside it in the gap is carried into the spike
  // as the wall moves.
  for (int n = 0; n < nearPartCount_; ++n) {
    const PartEye& part = parts_[nearParts_[n]];
    if (part.deadly && o.x + half_.x + kClearance > part.left &&
        o.x - half_.x - kClearance < part.right)
      return kBesideSpike;
  }
  // Walls passed over without a strike are hits lost.
  const WallEye& target = walls_[near_[o.wall]];
  const float centre = 0.5f * (target.left + target.right);
  int passed = 0;
  for (int n = 0; n < nearCount_; ++n) {
    const WallEye& eye = walls_[near_[n]];
    const float c = 0.5f * (eye.left + eye.right);
    if (n != o.wall && eye.hazard <= 0.0f && c > from.x + 0.7f && c < centre - 0.1f) ++passed;
  }
  return kLanding + kPerMargin * std::min(o.margin, kMarginCounted) -
         kWallPassed * static_cast<float>(passed);
}

}  // namespace plk
