#include <algorithm>
#include <cmath>

#include "app/Bot.h"
#include "game/course/WallSpike.h"
#include "game/player/Player.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

// What the bot sees: the view's edges and scroll, the walls' tops and spikes, the rows' parts, and
// the piece: where it is, how it moves, whether it rides a wall, and the hops it learns from.
namespace plk {

namespace {

// The piece counts as riding a wall when its bottom is this close to the wall's top (a piece
// landing on a wall rising fast sinks into it a little before it clings)...
constexpr float kRestGap = 0.5f;
// ... and it moved with the wall to within this (units per frame).
constexpr float kSameMove = 1e-4f;
// Slower than this (units per second) over the last few frames, the piece stands still.
constexpr float kStillSpeed = 0.01f;
// A hop coming within this of a wall may have touched it: its rest is not learned.
constexpr float kTouch = 0.06f;
// A piece this far from where its hop should have taken it was deflected: the hop no longer
// tells where it goes (hops differ a little with how the last one ended, so not less).
constexpr float kOffCourse = 0.3f;
// A part that moved across by more than this was sent ahead with its row.
constexpr float kSentAhead = 0.5f;

}  // namespace

void Bot::Look(double now) {
  if (const Camera* cam = Camera::Main(scene_)) {
    const glm::vec3 corner = cam->ScreenToWorld({0.0f, 0.0f, 10.0f});
    const glm::vec3 far = cam->ScreenToWorld(glm::vec3(glm::vec2(cam->ScreenSize()), 10.0f));
    viewTop_ = far.y;
    viewRight_ = far.x;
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
    eye.seen = eye.look && eye.look->WorldBounds(b) && Shown(b);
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

bool Bot::Shown(const Bounds& b) const {
  return !human_ || (b.max.x > viewLeft_ && b.min.x < viewRight_);
}

void Bot::LookAtParts() {
  for (int i = 0; i < partCount_; ++i) {
    PartEye& part = parts_[i];
    Bounds b;
    const bool seen =
        part.look && part.look->IsActiveAndEnabled() && part.look->WorldBounds(b) && Shown(b);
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
    tapAt_ = -1.0;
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

}  // namespace plk
