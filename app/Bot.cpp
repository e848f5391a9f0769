#include "app/Bot.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "app/ScriptedInput.h"
#include "game/course/RowBands.h"
#include "game/course/WallSpike.h"
#include "game/player/Player.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace plk {
namespace {

// Seconds between presses of the same control: a person does not press faster.
constexpr double kPressInterval = 0.25;
// The piece counts as riding a wall when its bottom is this close to the wall's top (a piece
// landing on a wall rising fast sinks into it a little before it clings)...
constexpr float kRestGap = 0.5f;
// ... and it moved with the wall to within this (units per frame).
constexpr float kSameMove = 1e-4f;
// Slower than this (units per second) over the last few frames, the piece stands still.
constexpr float kStillSpeed = 0.01f;
// The first tap of all, which teaches the hop, waits for the piece to settle.
constexpr double kSettle = 0.3;
// A landing whose centre is this far inside the top's edges is a good one.
constexpr float kGoodMargin = 0.05f;
// A hop coming within this of a wall may have touched it: its rest is not learned.
constexpr float kTouch = 0.06f;
// A piece this far from where its hop should have taken it was deflected: the hop no longer
// tells where it goes (hops differ a little with how the last one ended, so not less).
constexpr float kOffCourse = 0.3f;
// The bot taps at the earliest moment whose hop is worth this little less than the best one
// foreseen: from a wall it can afford to be choosy, in the air a late save is a risky one.
constexpr float kRestSlack = 0.5f;
constexpr float kFlightSlack = 1.5f;
// A new hop in flight must beat the one under way by this much.
constexpr float kRethrowGain = 0.5f;
// Plans of two taps count a little less for the second hop's start in mid-air being less well
// known.
constexpr float kRethrowRisk = 1.0f;
// What a landing beside a spike is worth: better than a fall, worse than a side strike.
constexpr float kBesideSpike = -40.0f;
// Hops worth less than this end in a fall, a spike or the side of a wall.
constexpr float kBadHop = -15.0f;
// Frames of waiting left below which even a bad hop beats being left behind.
constexpr int kLastMoment = 12;
// Room the bot leaves between the piece and a row's part: its hops are foreseen to within this.
constexpr float kClearance = 0.15f;
// A part that moved across by more than this was sent ahead with its row.
constexpr float kSentAhead = 0.5f;
// A wall rising faster than this (units per second) is no wall to hop from.
constexpr float kFastRise = 2.5f;
// How close to the view's left edge the piece may wait, and how far below the top edge it must
// stay (a hop thrown again in mid-air rises a little higher than the bot foresees).
constexpr float kEdge = 0.1f;
constexpr float kTopRoom = 0.5f;
// Walls and parts farther than this behind or ahead of the piece play no part in its next hops.
constexpr float kBehind = 1.5f;
constexpr float kAhead = 7.0f;
// A plan weighed from a wall holds while the piece, the view and the parts stay this close to
// where they were when it was weighed: far inside the room left to the rows' parts.
constexpr float kPlanDrift = 2e-3f;
// Walls' tops are foreseen, and what a hop overlaps across worked out, this many grid steps at a
// time: a hop in the air looks only as far as it goes, and most are settled long before the
// grid's end.
constexpr int kForeseeBlock = 32;
// A piece knocked off its hop falls as everything does.
constexpr float kGravity = -9.81f;

// What the end of a hop is worth. A landing scores and is better the farther it is from the top's
// edges (up to the half width of a wall, where the next hop has the most room); a wall passed over
// is a hit lost. A side strike scores too but leaves the piece hanging; a landing with the piece's
// centre off the top, a hop that never comes down and a death are worse, in that order.
constexpr float kDeath = -100.0f;
constexpr float kFlyingOn = -60.0f;
constexpr float kOffTheEdge = -30.0f;
constexpr float kSideStrike = -20.0f;
constexpr float kLanding = 10.0f;
constexpr float kPerMargin = 8.0f;
constexpr float kMarginCounted = 0.5f;
constexpr float kWallPassed = 5.0f;
// The most a hop can be worth: a landing well inside the next wall's top.
constexpr float kBestHop = kLanding + kPerMargin * kMarginCounted;

}  // namespace

void Bot::Act() {
  if (!loaded_ || scene_.LoadCount() != load_) Refresh();
  UseControls(scene_.Clock().UnscaledTime());
  const double now = scene_.Clock().Time();
  Look(now);
  if (pieceSeen_ && scene_.Clock().DeltaTime() > 0.0f) Play(now);
}

void Bot::Refresh() {
  loaded_ = true;
  load_ = scene_.LoadCount();
  if (UiSystem* ui = scene_.GetSystem<UiSystem>())
    for (Control& c : controls_) {
      c.button = ui->FindControl(c.name);
      c.shownSince = -1.0;
    }
  // The walls' blocks (the solid parts tagged "Wall") and the rows' parts, each with what draws it.
  wallCount_ = 0;
  partCount_ = 0;
  walk_.assign(scene_.Roots().begin(), scene_.Roots().end());
  while (!walk_.empty()) {
    SceneNode* node = walk_.back();
    walk_.pop_back();
    walk_.insert(walk_.end(), node->Children().begin(), node->Children().end());
    Renderer* look = node->GetComponent<Renderer>();
    if (!look) continue;
    if (node->CompareTag("Wall") && wallCount_ < kMaxWalls) {
      WallEye& eye = walls_[wallCount_++];
      eye = WallEye();
      eye.block = node;
      eye.look = look;
    }
    if (const RowBand* band = BandOfPart(*node); band && partCount_ < kMaxParts) {
      PartEye& part = parts_[partCount_++];
      part = PartEye();
      part.node = node;
      part.look = look;
      part.deadly = band->role == PartRole::Deadly;
    }
  }
  pieceSeen_ = false;
  trailCount_ = 0;
  restWall_ = -1;
  hop_.EndFlight();
  viewT_ = -1.0;
  plan_.held = false;
}

void Bot::UseControls(double realTime) {
  for (Control& c : controls_) {
    if (!c.button || !c.button->IsPressable()) {
      c.shownSince = -1.0;
      continue;
    }
    if (c.shownSince < 0.0) c.shownSince = realTime;
    if (realTime - c.shownSince < c.delay || realTime - lastPress_ < kPressInterval) continue;
    lastPress_ = realTime;
    if (hands_.Press(c.name) == ScriptedInput::PressResult::Pressed && c.restarts) ++restarts_;
  }
}

void Bot::Look(double now) {
  if (const Camera* cam = Camera::Main(scene_)) {
    const glm::vec3 corner = cam->ScreenToWorld({0.0f, 0.0f, 10.0f});
    viewTop_ = cam->ScreenToWorld({0.0f, static_cast<float>(cam->ScreenSize().y), 10.0f}).y;
    if (viewT_ >= 0.0 && now > viewT_) {
      const float speed = (corner.x - viewLeft_) / static_cast<float>(now - viewT_);
      // The steady scroll, not the jumps when the view catches up with the piece.
      if (speed >= 0.0f && speed < 2.0f) viewSpeed_ += (speed - viewSpeed_) * 0.1f;
    }
    viewLeft_ = corner.x;
    viewBottom_ = corner.y;
    viewT_ = now;
  }
  for (int i = 0; i < wallCount_; ++i) {
    WallEye& eye = walls_[i];
    Bounds b;
    eye.seen = eye.look && eye.look->WorldBounds(b);
    if (!eye.seen) continue;
    eye.lastTop = eye.top;
    eye.left = b.min.x;
    eye.right = b.max.x;
    eye.top = b.max.y;
    eye.watch.Observe(eye.top, now, turns_);
    eye.hazard = 0.0f;
    if (SceneNode* wall = eye.block->Parent())
      if (WallSpike* spike = wall->GetComponentInChildren<WallSpike>())
        if (Renderer* r = spike->Node().GetComponent<Renderer>())
          if (Bounds sb; r->WorldBounds(sb)) eye.hazard = std::max(0.01f, sb.max.y - eye.top);
  }
  LookAtParts();
  LookAtPiece(now);
}

void Bot::LookAtParts() {
  for (int i = 0; i < partCount_; ++i) {
    PartEye& part = parts_[i];
    Bounds b;
    const bool seen = part.look && part.look->IsActiveAndEnabled() && part.look->WorldBounds(b);
    // A part seen afresh, or sent ahead with its row, starts a new sweep.
    if (seen && (!part.seen || std::abs(b.min.x - part.left) > kSentAhead)) {
      part.low = b.min.y;
      part.high = b.max.y;
    } else if (seen) {
      part.low = std::min(part.low, b.min.y);
      part.high = std::max(part.high, b.max.y);
    }
    if (seen) {
      part.left = b.min.x;
      part.right = b.max.x;
    }
    part.seen = seen;
  }
}

void Bot::LookAtPiece(double now) {
  const Player* player = Player::Instance(scene_);
  const Renderer* look = player ? player->Node().GetComponent<Renderer>() : nullptr;
  Bounds b;
  if (!look || !look->WorldBounds(b)) {
    pieceSeen_ = false;
    trailCount_ = 0;
    restWall_ = -1;
    hop_.EndFlight();
    return;
  }
  const glm::vec2 centre(b.Center());
  const glm::vec2 half(b.Extents());
  const bool fresh = pieceSeen_ && now > pieceT_;
  const glm::vec2 moved = fresh ? centre - piece_ : glm::vec2(0.0f);
  // The piece's size, for foreseeing its hops: its box grows as it turns, the shape does not,
  // so the smallest box seen since it appeared is the one to go by.
  if (!pieceSeen_) half_ = half;
  half_ = glm::min(half_, half);
  pieceSeen_ = true;
  piece_ = centre;
  pieceT_ = now;

  // Velocity over the last few sightings: the piece moves in physics steps, not frames.
  if (trailCount_ == static_cast<int>(trail_.size())) {
    std::rotate(trail_.begin(), trail_.begin() + 1, trail_.end());
    std::rotate(trailT_.begin(), trailT_.begin() + 1, trailT_.end());
    --trailCount_;
  }
  trail_[trailCount_] = centre;
  trailT_[trailCount_] = now;
  ++trailCount_;
  velocity_ = trailCount_ > 1 && now > trailT_[0]
                  ? (centre - trail_[0]) / static_cast<float>(now - trailT_[0])
                  : glm::vec2(0.0f);

  const int wasResting = restWall_;
  const bool wasSettled = restWall_ >= 0 || still_;
  restWall_ = -1;
  // Physics moves the piece in steps that some frames lack, so stillness is read over the trail.
  still_ = trailCount_ == static_cast<int>(trail_.size()) && glm::length(velocity_) < kStillSpeed;
  const float bottom = centre.y - half.y;
  if (fresh)
    for (int i = 0; i < wallCount_; ++i) {
      const WallEye& eye = walls_[i];
      if (!eye.seen || centre.x + half.x <= eye.left || centre.x - half.x >= eye.right) continue;
      if (std::abs(bottom - eye.top) > kRestGap) continue;
      // Riding a wall: moving with it exactly, frame after frame (a wall pausing at the end of a
      // leg and a piece between physics steps both stand still for a frame).
      const float wallStep = eye.top - eye.lastTop;
      if (std::abs(moved.x) > kSameMove || std::abs(moved.y - wallStep) > kSameMove) continue;
      if (std::abs(wallStep) < kSameMove && wasResting != i) continue;
      restWall_ = i;
      if (std::abs(bottom - eye.top) < 0.1f) restOffset_ += (bottom - eye.top - restOffset_) * 0.3f;
      break;
    }
  const bool settled = restWall_ >= 0 || still_;
  if (settled && (!wasSettled || restWall_ != wasResting)) restSince_ = now;

  touching_ = false;
  for (int i = 0; i < wallCount_ && !touching_; ++i) {
    const WallEye& eye = walls_[i];
    if (!eye.seen || (hop_.Watching() && i == launchWall_)) continue;
    touching_ = centre.x + half.x + kTouch > eye.left && centre.x - half.x - kTouch < eye.right &&
                bottom - kTouch < eye.top + restOffset_ + eye.hazard;
  }
  for (int i = 0; i < partCount_ && !touching_; ++i) {
    const PartEye& part = parts_[i];
    touching_ = part.seen && centre.x + half.x + kTouch > part.left &&
                centre.x - half.x - kTouch < part.right && bottom - kTouch < part.high &&
                centre.y + half.y + kTouch > part.low;
  }
  if (!hop_.Watching()) return;
  // The hop is followed until something stops or deflects the piece; it is learned from only
  // while nothing is near enough to have touched it.
  if (restWall_ >= 0 || still_ ||
      (hop_.Known() && glm::length(centre - hop_.Expected(now)) > kOffCourse))
    hop_.EndFlight();
  else if (touching_)
    hop_.Skip(centre, now);
  else
    hop_.Observe(centre, now);
}

void Bot::Play(double now) {
  if (!hop_.Known()) {
    // Nothing learned yet: one tap from a standstill shows what a hop does.
    if ((restWall_ >= 0 || still_) && now - restSince_ >= kSettle) Tap(now);
    return;
  }
  // Foreseen in steps of at least a 60 Hz frame, so a fast display does not shorten the foresight.
  const float dt = std::max(scene_.Clock().DeltaTime(), HopModel::kBin);
  ++plays_;
  Foresee(now, dt);
  for (int m = 0; m <= kHorizon; ++m) hopPath_.at[m] = hop_.At(static_cast<float>(m) * dt);
  hopPath_.Measure();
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

float Bot::Top(int n, int i) {
  if (i >= foreseen_[n]) ForeseeTo(n, i + 1);
  return tops_[n][i];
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
  int age = afresh_ ? -1 : PlanAge(now, dt, riding);
  if (age < 0) {
    NewPlan(now, dt, riding);
    age = 0;
  }
  // Moments past the plan's end see the walls as foreseen now.
  for (int n = 0; n < nearCount_; ++n)
    for (int i = plan_.known - age; i < kGrid; ++i) plan_.tops[n][i + age] = tops_[n][i];
  plan_.known = kGrid + age;
  noteAt_ = age;
  int count = 0;
  for (int k = 0; k <= kMaxWait; ++k, ++count) {
    const float lift = riding >= 0 ? tops_[riding][k] - tops_[riding][0] : 0.0f;
    const glm::vec2 start = piece_ + glm::vec2(0.0f, lift);
    // Waiting longer would leave the piece behind the view, or ride it into a row's part.
    // Both are looked at afresh each frame, so a plan never outlasts them.
    if (start.x + half_.x < viewLeft_ + viewSpeed_ * static_cast<float>(k) * dt + kEdge) break;
    if (riding >= 0 && k > 0 && meetsPart(start)) break;
    if (k + age < plan_.count) {
      values_[k] = plan_.values[k + age];
    } else {
      values_[k] = HopValue(k, start, riding, dt);
      // A wall rising fast when the piece leaves it may go on rising into it and fling it high.
      if (riding >= 0 && k + 1 < kGrid &&
          (tops_[riding][k + 1] - tops_[riding][k]) > kFastRise * dt)
        values_[k] = std::min(values_[k], kBadHop - 1.0f);
      plan_.values[k + age] = values_[k];
      plan_.count = k + age + 1;
    }
    if (Settled(k, kRestSlack)) {
      ++count;
      break;
    }
  }
  noteAt_ = -1;
  if (count == 0) return;
  const int k = Choose(count, kRestSlack);
  // Standing still is safe for a while: no tap into a hop that ends badly unless the view is
  // about to leave the piece behind.
  if (k != 0 || (values_[0] < kBadHop && count > kLastMoment)) return;
  Tap(now);
}

int Bot::PlanAge(double now, float dt, int riding) const {
  const RestPlan& p = plan_;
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
      if (moved > kPlanDrift && moved + slack >= p.room[n][i + age]) return -1;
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
  p.count = 0;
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

void Bot::NoteRoom(int n, int i, float gap) {
  float& room = plan_.room[n][i + noteAt_];
  room = std::min(room, std::abs(gap));
}

int Bot::Choose(int count, float slack) {
  // A moment counts as much as the worse of it and the next, so a tap a frame late still does.
  for (int k = 0; k + 1 < count; ++k) values_[k] = std::min(values_[k], values_[k + 1]);
  float best = values_[0];
  for (int k = 1; k < count; ++k) best = std::max(best, values_[k]);
  // The earliest moment nearly as good as the best: a later one is foreseen less surely.
  for (int k = 0; k < count; ++k)
    if (values_[k] >= best - slack) return k;
  return 0;
}

float Bot::HopValue(int k, glm::vec2 start, int skip, float dt) {
  const Outcome o = Follow(k, start, SweepFrom(0, start.x, hopPath_, skip, kClearance), dt);
  float value = Value(o, start);
  if (o.kind == Kind::Land) return value;
  // A hop that ends badly may be saved by a second tap on the way: the way over a spiked wall.
  // Such a plan counts only as much as its worse neighbour, so the second tap has some leeway.
  float previous = kDeath;
  // Past a plan worth the most a second tap can give, none is worth following.
  for (int m = kRethrowFrom; m < o.step && m <= kMaxRethrow && value < kBestHop - kRethrowRisk;
       m += kRethrowStride) {
    const glm::vec2 again = start + hopPath_.at[m];
    Sweep& sweep =
        SweepFrom(1 + (m - kRethrowFrom) / kRethrowStride, again.x, hopPath_, -1, kClearance);
    const float v = Value(Follow(k + m, again, sweep, dt), again) - kRethrowRisk;
    value = std::max(value, std::min(v, previous));
    previous = v;
  }
  return value;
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
    if (!afresh_ && std::min(values_[0], values_[std::min(k, 1)]) < stay + kRethrowGain) return;
    if (Settled(k, kFlightSlack)) {
      ++count;
      break;
    }
  }
  if (count == 0) return;
  const int k = Choose(count, kFlightSlack);
  if (k != 0 || values_[0] < stay + kRethrowGain) return;
  Tap(now);
}

void Bot::Path::Measure() {
  minX = maxX = at[1].x;
  for (int m = 2; m <= kHorizon; ++m) {
    minX = std::min(minX, at[m].x);
    maxX = std::max(maxX, at[m].x);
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

bool Bot::Settled(int k, float slack) const {
  if (afresh_ || k < 1) return false;
  // No hop is worth more than kBestHop: first two within the slack of it are chosen whatever
  // follows, and passed over once a later pair beats them by more than the slack.
  const float first = std::min(values_[0], values_[1]);
  return first >= kBestHop - slack ||
         (k >= 2 && first < std::min(values_[k - 1], values_[k]) - slack);
}

bool Bot::Good(const Outcome& o) { return o.kind == Kind::Land && o.margin >= kGoodMargin; }

void Bot::Tap(double now) {
  hands_.Tap();
  ++taps_;
  launchWall_ = restWall_;
  hop_.BeginFlight(piece_, now);
  plan_.held = false;
}

}  // namespace plk
