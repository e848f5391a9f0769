/*
 * Plays clips by building one tween sequence per track and counting the tracks down as they
 * finish. SetTrigger stops the current play and starts the new one; each sequence calls back into
 * TrackEnded, and the last to finish runs the end events and may start the clip again. Each start
 * and stop raises the play number, so a callback from an earlier play is told apart and ignored.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <utility>

#include "platform/engine/ColorTarget.h"
#include "platform/engine/SceneNode.h"

namespace plk {
namespace {

Component* ColorComponent(const SceneNode& node) {
  for (const auto& c : node.Components())
    if (dynamic_cast<ColorTarget*>(c.get())) return c.get();
  return nullptr;
}

}  // namespace

void Animator::AddClip(AnimatorClip clip) {
  AddClip(std::make_shared<const AnimatorClip>(std::move(clip)));
}

void Animator::AddClip(std::shared_ptr<const AnimatorClip> clip) {
  // Room for the largest clip's tracks now, so starting a clip in play allocates nothing.
  running_.reserve(std::max(running_.capacity(), clip->tracks.size()));
  // A clip whose trigger is already known takes over the old one's slot, so the end events stay
  // bound and playing_ keeps its meaning.
  if (Entry* e = Find(clip->trigger)) {
    e->clip = std::move(clip);
    return;
  }
  clips_.push_back({std::move(clip), {}});
}

// An event for a trigger that has no clip yet is dropped, so the clip has to be added first.
void Animator::AddEndEvent(std::string_view trigger, std::function<void()> event) {
  if (Entry* e = Find(trigger)) e->endEvents.push_back(std::move(event));
}

Animator::Entry* Animator::Find(std::string_view trigger) {
  for (Entry& e : clips_)
    if (e.clip->trigger == trigger) return &e;
  return nullptr;
}

std::string_view Animator::PlayingClip() const {
  return playing_ >= 0 ? std::string_view(clips_[playing_].clip->trigger) : std::string_view();
}

void Animator::SetTrigger(std::string_view trigger) {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].clip->trigger == trigger) {
      Stop();
      Start(static_cast<int>(i));
      return;
    }
}

void Animator::Stop() {
  for (TweenHandle h : running_) Tweens().Kill(h);
  running_.clear();
  playing_ = -1;
  tracksLeft_ = 0;
  ++play_;
}

void Animator::Start(int index) {
  playing_ = index;
  const uint64_t play = ++play_;
  const AnimatorClip& clip = *clips_[index].clip;
  tracksLeft_ = 0;
  for (const AnimatorTrack& track : clip.tracks) {
    SceneNode* node = track.target.empty() ? &Node() : Node().FindChild(track.target);
    if (!node) continue;
    Component* colored = ColorComponent(*node);
    auto seq = Tweens().Sequence();
    for (const AnimatorKey& k : track.keys) {
      const TweenDesc d{.duration = k.duration, .ease = k.ease};
      switch (k.property) {
        case AnimatorKey::Property::Scale:
          seq.Scale(*node, glm::vec3(k.value), d);
          break;
        case AnimatorKey::Property::Rotation:
          seq.Rotate(*node, glm::vec3(k.value), d);
          break;
        // Without a ColorTarget, a Color or Alpha key adds no step, not even its duration, so the
        // track's later keys begin that much earlier.
        case AnimatorKey::Property::Color:
          if (colored) seq.Color(*colored, k.value, d);
          break;
        case AnimatorKey::Property::Alpha:
          if (colored) seq.Fade(*colored, k.value.x, d);
          break;
        case AnimatorKey::Property::Wait:
          seq.Interval(k.duration);
          break;
      }
    }
    ++tracksLeft_;
    Handle<Animator> self(this);
    running_.push_back(seq.Play([self, play] {
      if (Animator* a = self.Get()) a->TrackEnded(play);
    }));
  }
  // No track found its node, or the clip has none: count one track so that TrackEnded brings it
  // back to 0 and ends the clip at once.
  if (tracksLeft_ == 0) {
    ++tracksLeft_;
    TrackEnded(play);
  }
}

void Animator::TrackEnded(uint64_t play) {
  // A stale call returns before the decrement, leaving the current count alone. With three tracks
  // the count goes 2, 1, 0, and the third call passes.
  if (play != play_ || --tracksLeft_ > 0) return;
  const int index = playing_;
  running_.clear();
  playing_ = -1;
  Handle<Animator> self(this);
  // An event may set another trigger, disable or destroy this animator: re-check after each.
  for (size_t i = 0; i < clips_[index].endEvents.size(); ++i) {
    clips_[index].endEvents[i]();
    if (!self || play != play_) return;
  }
  if (clips_[index].clip->loop && !clips_[index].clip->tracks.empty() && IsActiveAndEnabled())
    Start(index);
}

}  // namespace plk
