#include "app/Bot.h"

#include <cmath>
#include <vector>

#include "app/ScriptedInput.h"
#include "game/course/RowBands.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

// The bot's session: what it is handed at each frame, the scene read afresh after every load, the
// menus' controls pressed as a person would, and its taps.
namespace plk {

namespace {

// Seconds between presses of the same control: a person does not press faster.
constexpr double kPressInterval = 0.25;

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
  reaction_ = -1;
  tapAt_ = -1.0;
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

int Bot::Reaction(float dt) {
  if (reaction_ < 0) reaction_ = static_cast<int>(std::lround(human_->Reaction() / dt));
  return reaction_;
}

void Bot::TapAfterReaction(double now, float dt) {
  tapAt_ = now + static_cast<double>(reaction_) * dt + human_->Spread();
  reaction_ = -1;
}

void Bot::Tap(double now) {
  hands_.Tap();
  ++taps_;
  launchWall_ = restWall_;
  hop_.BeginFlight(piece_, now);
  plan_.held = false;
}

}  // namespace plk
