#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "app/Bot.h"
#include "app/BotTuning.h"
#include "platform/engine/Scene.h"

// When the bot taps: from a wall, the moments of the next second or so weighed (and carried from
// frame to frame while what they rest on holds); in the air, whether a new tap saves a hop gone
// bad.
namespace plk {

using namespace bot;

namespace {

// The first tap of all, which teaches the hop, waits for the piece to settle.
constexpr double kSettle = 0.3;
// A landing whose centre is this far inside the top's edges is a good one.
constexpr float kGoodMargin = 0.05f;
// The bot taps at the earliest moment whose hop is worth this little less than the best one
// foreseen: from a wall it can afford to be choosy, in the air a late save is a risky one.
constexpr float kRestSlack = 0.5f;
constexpr float kFlightSlack = 1.5f;
// A new hop in flight must beat the one under way by this much.
constexpr float kRethrowGain = 0.5f;
// Plans of two taps count a little less for the second hop's start in mid-air being less well
// known.
constexpr float kRethrowRisk = 1.0f;
// Hops worth less than this end in a fall, a spike or the side of a wall.
constexpr float kBadHop = -15.0f;
// Frames of waiting left below which even a bad hop beats being left behind.
constexpr int kLastMoment = 12;
// A wall rising faster than this (units per second) is no wall to hop from.
constexpr float kFastRise = 2.5f;
// Walls and parts farther than this behind or ahead of the piece play no part in its next hops.
constexpr float kBehind = 1.5f;
constexpr float kAhead = 7.0f;
// A plan weighed from a wall holds while the piece, the view and the parts stay this close to
// where they were when it was weighed: far inside the room left to the rows' parts.
constexpr float kPlanDrift = 2e-3f;
// A hop this good is taken even before the moments after it are all weighed: a landing at least
// a quarter of a unit inside the next top (kLanding + kPerMargin x 0.25).
constexpr float kSureHop = kBestHop - 2.0f;
// A piece knocked off its hop falls as everything does.
constexpr float kGravity = -9.81f;

}  // namespace

void Bot::Play(double now) {
  if (!hop_.Known()) {
    // Nothing learned yet: one tap from a standstill shows what a hop does.
    if ((restWall_ >= 0 || still_) && now - restSince_ >= kSettle) Tap(now);
    return;
  }
  // Foreseen in steps of at least a 60 Hz frame, so a fast display does not shorten the foresight.
  const float dt = std::max(scene_.Clock().DeltaTime(), HopModel::kBin);
  if (tapAt_ >= 0.0) {
    // A person who has decided on a tap carries it out, whatever has changed since.
    if (now >= tapAt_) {
      tapAt_ = -1.0;
      Tap(now);
    }
    return;
  }
  ++plays_;
  stepsLeft_ = kStepsPerFrame;
  Foresee(now, dt);
  // The hop as learned, over the grid: the same until the hop or the step changes.
  if (hop_.Revision() != pathRevision_ || dt != pathDt_) {
    for (int m = 0; m <= kHorizon; ++m) hopPath_.at[m] = hop_.At(static_cast<float>(m) * dt);
    hopPath_.Measure();
    pathRevision_ = hop_.Revision();
    pathDt_ = dt;
  }
  if (restWall_ >= 0 || still_)
    PlanFromRest(now, dt);
  else if (hop_.Watching() || !touching_)
    PlanInFlight(now, dt);
  // Otherwise the piece is meeting a wall: whether it clings or falls shows in a frame or two.
}

void Bot::Foresee(double now, float dt) {
  nearCount_ = 0;
  for (int i = 0; i < wallCount_ && nearCount_ < kNearWalls; ++i) {
    const WallEye& eye = walls_[i];
    if (eye.seen && eye.right > piece_.x - kBehind && eye.left < piece_.x + kAhead)
      near_[nearCount_++] = i;
  }
  nearPartCount_ = 0;
  for (int i = 0; i < partCount_ && nearPartCount_ < kNearParts; ++i) {
    const PartEye& part = parts_[i];
    if (part.seen && part.right > piece_.x - kBehind && part.left < piece_.x + kAhead)
      nearParts_[nearPartCount_++] = i;
  }
  foreseeFrom_ = now;
  foreseeDt_ = dt;
  foreseen_.fill(0);
}

void Bot::ForeseeTo(int n, int end) {
  end = std::min(kGrid, std::max(end, foreseen_[n] + kForeseeBlock));
  walls_[near_[n]].watch.PredictEvery(foreseeFrom_, foreseeDt_, turns_,
                                      std::span(tops_[n]).first(static_cast<size_t>(end)),
                                      static_cast<size_t>(foreseen_[n]));
  foreseen_[n] = end;
}

void Bot::PlanFromRest(double now, float dt) {
  int riding = -1;
  for (int n = 0; n < nearCount_; ++n)
    if (near_[n] == restWall_) riding = n;
  // A piece riding a wall's edge is carried past the parts of the row in the gap beside it: a
  // spike kills it, a box knocks it off.
  const auto meetsPart = [this](glm::vec2 p) {
    for (int n = 0; n < nearPartCount_; ++n) {
      const PartEye& part = parts_[nearParts_[n]];
      if (p.x + half_.x > part.left && p.x - half_.x < part.right && p.y - half_.y < part.high &&
          p.y + half_.y > part.low)
        return true;
    }
    return false;
  };
  // Weighing from a wall looks over the whole grid.
  for (int n = 0; n < nearCount_; ++n) ForeseeTo(n, kGrid);
  bool topsMoved = false;
  int age = WeighsAll() ? -1 : PlanAge(now, dt, riding, topsMoved);
  if (age < 0) {
    NewPlan(now, dt, riding);
    age = 0;
  } else if (topsMoved) {
    Revisit(age, riding);
  }
  // Moments past the plan's end see the walls as foreseen now.
  for (int n = 0; n < nearCount_; ++n)
    for (int i = plan_.known - age; i < kGrid; ++i) plan_.tops[n][i + age] = tops_[n][i];
  plan_.known = kGrid + age;
  noteAt_ = age;
  // The moments a tap may wait for: waiting longer would leave the piece behind the view, or ride
  // it into a row's part. Both are looked at afresh each frame, so a plan never outlasts them.
  int count = 0;
  for (; count <= kMaxWait; ++count) {
    const glm::vec2 start = StartAt(count, riding);
    if (start.x + half_.x < viewLeft_ + viewSpeed_ * static_cast<float>(count) * dt + kEdge) break;
    if (riding >= 0 && count > 0 && meetsPart(start)) break;
  }
  if (count == 0) {
    noteAt_ = -1;
    return;
  }
  if (!WeighsAll()) {
    const bool tap = TapNow(count, riding, dt);
    noteAt_ = -1;
    if (tap) Tap(now);
    return;
  }
  for (int k = 0; k < count; ++k) values_[k] = Weigh(k, riding, dt, true);
  noteAt_ = -1;
  if (human_) {
    // The earliest a person can tap is a reaction from now: the moment to decide on is the best
    // from there on, and a tap is decided when that moment is the earliest. Left with no moment
    // that late before the view passes, a person taps as soon as it can.
    const int r = Reaction(dt);
    if (count > r) {
      const int k = Choose(count, kRestSlack, r);
      if (k != r || (values_[r] < kBadHop && count - r > kLastMoment)) return;
    }
    TapAfterReaction(now, dt);
    return;
  }
  const int k = Choose(count, kRestSlack);
  // Standing still is safe for a while: no tap into a hop that ends badly unless the view is
  // about to leave the piece behind.
  if (k != 0 || (values_[0] < kBadHop && count > kLastMoment)) return;
  Tap(now);
}

glm::vec2 Bot::StartAt(int k, int riding) const {
  const float lift = riding >= 0 ? tops_[riding][k] - tops_[riding][0] : 0.0f;
  return piece_ + glm::vec2(0.0f, lift);
}

float Bot::Weigh(int k, int riding, float dt, bool exactly, float above) {
  RestPlan& p = plan_;
  const int j = k + noteAt_;
  using Weighed = RestPlan::Weighed;
  if (p.weighed[j] == Weighed::Exactly || (!exactly && p.weighed[j] == Weighed::AtLeast))
    return p.values[j];
  const glm::vec2 start = StartAt(k, riding);
  Saving& s = p.saving[j];
  noteMoment_ = j;
  if (p.weighed[j] == Weighed::No) {
    if (OutOfSteps()) {
      shortOfSteps_ = true;
      return -std::numeric_limits<float>::infinity();
    }
    p.momentRoom[j].fill(std::numeric_limits<float>::infinity());
    p.momentFirst[j].fill(std::numeric_limits<int16_t>::max());
    p.momentLast[j].fill(-1);
    int end = 0;
    bool landed = false;
    s.value = FirstHopValue(k, start, riding, dt, end, landed);
    s.previous = kDeath;
    s.end = static_cast<int16_t>(end);
    s.next = kRethrowFrom;
    p.weighed[j] = landed ? Weighed::Exactly : Weighed::AtLeast;
  }
  // A wall rising fast when the piece leaves it may go on rising into it and fling it high.
  const bool capped =
      riding >= 0 && k + 1 < kGrid && (tops_[riding][k + 1] - tops_[riding][k]) > kFastRise * dt;
  const float cap = capped ? kBadHop - 1.0f : std::numeric_limits<float>::infinity();
  // Followed only until it passes `above`, it is worth at least that much; under the cap, only
  // to the cap.
  if (exactly && p.weighed[j] == Weighed::AtLeast && SaveHop(k, start, dt, s, std::min(above, cap)))
    p.weighed[j] = Weighed::Exactly;
  p.values[j] = std::min(s.value, cap);
  return p.values[j];
}

bool Bot::TapNow(int count, int riding, float dt) {
  // Chosen is the earliest moment within the slack of the best, where a moment counts as much as
  // the worse of it and the next (the last as itself): the first is chosen unless a later one
  // beats it by more than the slack. Weighed by their first hops alone, the moments are worth at
  // least that; one that beats the first even so settles it without weighing the second taps, and
  // only when none does are they weighed, each only until it beats the first. Whatever is left
  // unweighed stays in the plan for a later frame that needs it, as does what the frame's steps
  // did not reach.
  shortOfSteps_ = false;
  const float v0 = Weigh(0, riding, dt, true);
  const float first = count > 1 ? std::min(v0, Weigh(1, riding, dt, true)) : v0;
  if (shortOfSteps_) return false;
  if (count > 1 && first >= kBestHop - kRestSlack) return true;
  const float bar = first + kRestSlack;
  for (const bool exactly : {false, true}) {
    for (int k = 1; k < count; ++k) {
      const float here = Weigh(k, riding, dt, exactly || k == 1, bar);
      if (here > bar && (k + 1 == count || Weigh(k + 1, riding, dt, exactly, bar) > bar))
        return false;
      // Out of steps, the rest waits for the next frame; only a sure hop is taken meanwhile.
      if (shortOfSteps_) return first >= kSureHop;
    }
  }
  // As when all are weighed: no tap into a hop that ends badly but at the last moments.
  return !(first < kBadHop && count > kLastMoment);
}

int Bot::PlanAge(double now, float dt, int riding, bool& topsMoved) const {
  const RestPlan& p = plan_;
  topsMoved = false;
  if (!p.held || p.dt != dt || p.riding != (riding >= 0 ? near_[riding] : -1)) return -1;
  const double frames = (now - p.time) / dt;
  const int age = static_cast<int>(std::lround(frames));
  if (age < 0 || age > kMaxWait || std::abs(frames - age) > 0.01) return -1;
  const auto near = [](float a, float b) { return std::abs(a - b) <= kPlanDrift; };
  if (p.nearCount != nearCount_ || p.nearPartCount != nearPartCount_ || p.path.at != hopPath_.at)
    return -1;
  if (!near(p.half.x, half_.x) || !near(p.half.y, half_.y) || !near(p.viewBottom, viewBottom_) ||
      !near(p.viewTop, viewTop_))
    return -1;
  // The start of each hop may have moved by up to twice the drift (the piece, and the wall it
  // rides), so an edge keeps the outcomes only if it moved by less than its room less that.
  const float slack = 2.0f * kPlanDrift;
  const float shift = static_cast<float>(age) * dt;
  const float leftDrift = std::max(std::abs(p.viewLeft + p.viewSpeed * shift - viewLeft_),
                                   std::abs(p.viewLeft + p.viewSpeed * (shift + kGrid * dt) -
                                            (viewLeft_ + viewSpeed_ * kGrid * dt)));
  if (leftDrift + slack >= p.viewRoom) return -1;
  for (int n = 0; n < nearCount_; ++n) {
    const WallEye& eye = walls_[near_[n]];
    if (p.near[n] != near_[n] || !near(p.wallBoxes[n].x, eye.left) ||
        !near(p.wallBoxes[n].y, eye.right) || !near(p.wallBoxes[n].z, eye.hazard))
      return -1;
    for (int i = 0; i < kGrid && i + age < p.known; ++i) {
      const float drift = tops_[n][i] - p.tops[n][i + age];
      // The wall ridden lifts the hops' starts while the piece waits.
      if (n == riding && i <= kMaxWait + 1 && std::abs(drift) > 0.5f * kPlanDrift) return -1;
      // A top may drift as the rest does, or by more where no weighed hop came near it.
      const float moved = std::abs(drift + restOffset_ - p.restOffset);
      if (moved > kPlanDrift && moved + slack >= p.room[n][i + age]) topsMoved = true;
    }
  }
  for (int n = 0; n < nearPartCount_; ++n) {
    const PartEye& part = parts_[nearParts_[n]];
    const glm::vec4& b = p.partBoxes[n];
    if (p.nearParts[n] != nearParts_[n] || !near(b.x, part.left) || !near(b.y, part.right) ||
        !near(b.z, part.low) || !near(b.w, part.high))
      return -1;
  }
  // The piece rode its wall as foreseen, or stood where it stood.
  const float rode = riding >= 0 ? p.tops[riding][age] - p.tops[riding][0] : 0.0f;
  if (!near(p.piece.x, piece_.x) || !near(p.piece.y + rode, piece_.y)) return -1;
  return age;
}

void Bot::NewPlan(double now, float dt, int riding) {
  RestPlan& p = plan_;
  p.held = true;
  p.time = now;
  p.dt = dt;
  p.riding = riding >= 0 ? near_[riding] : -1;
  p.weighed.fill(RestPlan::Weighed::No);
  p.piece = piece_;
  p.half = half_;
  p.restOffset = restOffset_;
  p.viewLeft = viewLeft_;
  p.viewSpeed = viewSpeed_;
  p.viewBottom = viewBottom_;
  p.viewTop = viewTop_;
  p.nearCount = nearCount_;
  for (int n = 0; n < nearCount_; ++n) {
    const WallEye& eye = walls_[near_[n]];
    p.near[n] = near_[n];
    p.wallBoxes[n] = {eye.left, eye.right, eye.hazard};
    p.room[n].fill(std::numeric_limits<float>::infinity());
  }
  p.known = 0;
  p.viewRoom = std::numeric_limits<float>::infinity();
  p.nearPartCount = nearPartCount_;
  for (int n = 0; n < nearPartCount_; ++n) {
    const PartEye& part = parts_[nearParts_[n]];
    p.nearParts[n] = nearParts_[n];
    p.partBoxes[n] = {part.left, part.right, part.low, part.high};
  }
  p.path = hopPath_;
}

void Bot::Revisit(int age, int riding) {
  RestPlan& p = plan_;
  const float slack = 2.0f * kPlanDrift;
  // How far each top moved from what the plan took it to be. The wall ridden moved too little to
  // matter over the wait (PlanAge), and keeps what the plan took for it there.
  const auto firstRetaken = [&](int n) { return n == riding ? kMaxWait + 2 : 0; };
  for (int n = 0; n < nearCount_; ++n)
    for (int i = 0; i < kGrid && i + age < p.known; ++i)
      moved_[n][i] = i < firstRetaken(n)
                         ? 0.0f
                         : std::abs(tops_[n][i] - p.tops[n][i + age] + restOffset_ - p.restOffset);
  using Weighed = RestPlan::Weighed;
  for (int j = age; j <= age + kMaxWait; ++j) {
    if (p.weighed[j] == Weighed::No) continue;
    for (int n = 0; n < nearCount_; ++n) {
      if (p.momentLast[j][n] < 0) continue;
      float most = 0.0f;
      for (int i = std::max(p.momentFirst[j][n] - age, 0);
           i <= std::min(p.momentLast[j][n] - age, kGrid - 1) && i + age < p.known; ++i)
        most = std::max(most, moved_[n][i]);
      // The same test as the plan's, moment by moment; a moment kept has that much less room.
      if (most > kPlanDrift && most + slack >= p.momentRoom[j][n]) {
        p.weighed[j] = Weighed::No;
        break;
      }
      p.momentRoom[j][n] -= most;
    }
  }
  // The plan now takes the tops as foreseen now, with the room its kept moments leave.
  for (int n = 0; n < nearCount_; ++n) {
    for (int i = firstRetaken(n); i < kGrid && i + age < p.known; ++i) {
      p.tops[n][i + age] = tops_[n][i];
      p.room[n][i + age] = std::numeric_limits<float>::infinity();
    }
    for (int j = age; j <= age + kMaxWait; ++j)
      if (p.weighed[j] != Weighed::No && p.momentLast[j][n] >= 0)
        for (int step = std::max<int>(p.momentFirst[j][n], age + firstRetaken(n));
             step <= p.momentLast[j][n]; ++step)
          p.room[n][step] = std::min(p.room[n][step], p.momentRoom[j][n]);
  }
  p.restOffset = restOffset_;
}

int Bot::Choose(int count, float slack, int first) {
  // A moment counts as much as the worse of it and the next, so a tap a frame late still does.
  for (int k = first; k + 1 < count; ++k) values_[k] = std::min(values_[k], values_[k + 1]);
  float best = values_[first];
  for (int k = first + 1; k < count; ++k) best = std::max(best, values_[k]);
  // The earliest moment nearly as good as the best: a later one is foreseen less surely.
  for (int k = first; k < count; ++k)
    if (values_[k] >= best - slack) return k;
  return first;
}

float Bot::FirstHopValue(int k, glm::vec2 start, int skip, float dt, int& end, bool& landed) {
  const Outcome o = Follow(k, start, SweepFrom(0, start.x, hopPath_, skip, kClearance), dt);
  end = o.step;
  landed = o.kind == Kind::Land;
  return Value(o, start);
}

bool Bot::SaveHop(int k, glm::vec2 start, float dt, Saving& s, float above) {
  // A hop that ends badly may be saved by a second tap on the way: the way over a spiked wall.
  // Such a plan counts only as much as its worse neighbour, so the second tap has some leeway.
  // Past a plan worth the most a second tap can give, none is worth following.
  for (; s.next < s.end && s.next <= kMaxRethrow && s.value < kBestHop - kRethrowRisk;
       s.next += kRethrowStride) {
    if (s.value > above) return false;
    if (OutOfSteps()) {
      shortOfSteps_ = true;
      return false;
    }
    const int m = s.next;
    const glm::vec2 again = start + hopPath_.at[m];
    Sweep& sweep =
        SweepFrom(1 + (m - kRethrowFrom) / kRethrowStride, again.x, hopPath_, -1, kClearance);
    const float v = Value(Follow(k + m, again, sweep, dt), again) - kRethrowRisk;
    s.value = std::max(s.value, std::min(v, s.previous));
    s.previous = v;
  }
  return true;
}

void Bot::PlanInFlight(double now, float dt) {
  // Where the piece is going: along the learned hop while the bot's own hop is undisturbed,
  // otherwise falling freely from its present motion.
  if (hop_.Watching()) {
    const float e = hop_.Elapsed(now);
    const glm::vec2 base = hop_.At(e);
    for (int m = 0; m <= kHorizon; ++m)
      onPath_.at[m] = hop_.At(e + static_cast<float>(m) * dt) - base;
  } else {
    for (int m = 0; m <= kHorizon; ++m) {
      const float t = static_cast<float>(m) * dt;
      onPath_.at[m] = velocity_ * t + glm::vec2(0.0f, 0.5f * kGravity * t * t);
    }
  }
  onPath_.Measure();
  int launch = -1;
  for (int n = 0; n < nearCount_; ++n)
    if (near_[n] == launchWall_ && hop_.Watching()) launch = n;
  // The hop under way is judged as foreseen, without the room left when choosing a tap: a new
  // tap in the air is riskier than a close pass.
  const int inFlight = kRethrowSweeps + 1;
  const Outcome course =
      Follow(0, piece_, SweepFrom(inFlight, piece_.x, onPath_, launch, 0.0f), dt);
  if (Good(course)) return;
  const float stay = Value(course, piece_);
  int count = 0;
  for (int k = 0; k <= kMaxRethrow && k < course.step; ++k, ++count) {
    const glm::vec2 start = piece_ + onPath_.at[k];
    Sweep& sweep = SweepFrom(inFlight, start.x, hopPath_, -1, kClearance);
    values_[k] = Value(Follow(k, start, sweep, dt), start);
    // The first moment is the only one tapped at, and only if it beats the hop under way.
    if (!WeighsAll() && std::min(values_[0], values_[std::min(k, 1)]) < stay + kRethrowGain) return;
    if (Settled(k, kFlightSlack)) {
      ++count;
      break;
    }
  }
  if (count == 0) return;
  if (human_) {
    // A save in the air, too, can come no sooner than a reaction from now.
    const int r = Reaction(dt);
    if (count <= r || Choose(count, kFlightSlack, r) != r || values_[r] < stay + kRethrowGain)
      return;
    TapAfterReaction(now, dt);
    return;
  }
  const int k = Choose(count, kFlightSlack);
  if (k != 0 || values_[0] < stay + kRethrowGain) return;
  Tap(now);
}

bool Bot::Settled(int k, float slack) const {
  if (WeighsAll() || k < 1) return false;
  // No hop is worth more than kBestHop: first two within the slack of it are chosen whatever
  // follows, and passed over once a later pair beats them by more than the slack.
  const float first = std::min(values_[0], values_[1]);
  return first >= kBestHop - slack ||
         (k >= 2 && first < std::min(values_[k - 1], values_[k]) - slack);
}

bool Bot::Good(const Outcome& o) { return o.kind == Kind::Land && o.margin >= kGoodMargin; }

}  // namespace plk
