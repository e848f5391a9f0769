/*
 * Animates node transforms, colours and floats through one flat list of tweens that Advance steps
 * once per call. The tween methods build an entry with MakeTween and queue it with Add; Begin
 * later reads the start value, Apply writes each eased value and Finish marks the entry dead. A
 * sequence holds its waiting steps apart, does nothing until Play, and feeds them into the same
 * list one at a time. Dead entries stay in place until SweepAndComplete removes them and runs the
 * queued completions, so no completion runs while Advance walks the list.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/ColorTarget.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// Each curve starts at 0 and ends at 1; progress outside that range is clamped first. At t = 0.5,
// OutQuad gives 0.75 and InQuad 0.25.
float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InOutSine:
      return 0.5f - 0.5f * std::cos(t * 3.14159265f);
  }
  return t;
}

TweenRunner::TweenRunner() {
  // A level change recolours every wall and row at once.
  tweens_.reserve(1024);
  sequences_.reserve(kSpareSequences);
  completions_.reserve(64);
  // Every sequence's step list is made here at one size, so whichever spare list a sequence takes
  // holds its steps: the game's animator tracks have at most four keys.
  spareSteps_.reserve(kSpareSequences);
  // The capacity reserved above is also the limit SweepAndComplete checks before it puts a list
  // back.
  spareSteps_.resize(kSpareSequences);
  for (std::vector<Tween>& steps : spareSteps_) steps.reserve(kStepsPerSequence);
}

TweenRunner::Tween TweenRunner::MakeTween(Kind kind, Object* target, TweenDesc desc) {
  Tween t;
  t.kind = kind;
  t.target = target;
  t.desc = std::move(desc);
  // A negative duration counts as zero, so the tween lands on its target in its first running
  // step.
  if (t.desc.duration < 0.0f) t.desc.duration = 0.0f;
  return t;
}

// The push may move the list's storage, so a reference into tweens_ must not be used after this
// call. Finish therefore reads its tween for the last time before it starts the next step.
TweenHandle TweenRunner::Add(Tween t) {
  t.id = nextId_++;
  // Made during the tween step: begins next frame.
  t.ready = !advancing_;
  tweens_.push_back(std::move(t));
  return {tweens_.back().id};
}

TweenHandle TweenRunner::Move(SceneNode& node, const glm::vec3& target, TweenDesc desc) {
  Tween t = MakeTween(Kind::Move, &node, std::move(desc));
  t.to = glm::vec4(target, 0.0f);
  return Add(std::move(t));
}

TweenHandle TweenRunner::MoveAxis(SceneNode& node, Axis axis, float target, TweenDesc desc) {
  Tween t = MakeTween(Kind::MoveAxis, &node, std::move(desc));
  t.axis = axis;
  // The one value fills all four components; Apply reads only x for this kind, as it does for Fade
  // and Float.
  t.to = glm::vec4(target);
  return Add(std::move(t));
}

TweenHandle TweenRunner::LocalMove(SceneNode& node, const glm::vec3& target, TweenDesc desc) {
  Tween t = MakeTween(Kind::LocalMove, &node, std::move(desc));
  t.to = glm::vec4(target, 0.0f);
  return Add(std::move(t));
}

TweenHandle TweenRunner::Scale(SceneNode& node, const glm::vec3& target, TweenDesc desc) {
  Tween t = MakeTween(Kind::Scale, &node, std::move(desc));
  t.to = glm::vec4(target, 0.0f);
  return Add(std::move(t));
}

TweenHandle TweenRunner::Rotate(SceneNode& node, const glm::vec3& euler, TweenDesc desc) {
  Tween t = MakeTween(Kind::Rotate, &node, std::move(desc));
  t.qTo = SceneNode::EulerToQuat(euler);
  return Add(std::move(t));
}

TweenHandle TweenRunner::Color(Component& target, const glm::vec4& rgba, TweenDesc desc) {
  Tween t = MakeTween(Kind::Color, &target, std::move(desc));
  // The cast pointer is kept for the tween's whole life. It does not itself notice a destroyed
  // component, so Begin and Apply touch it only after the target handle has given a live object.
  t.color = dynamic_cast<ColorTarget*>(&target);
  assert(t.color && "colour tween on a component without a colour");
  // With assertions compiled out, nothing is queued and the caller gets the empty handle, which
  // Kill ignores.
  if (!t.color) return {};
  t.to = rgba;
  return Add(std::move(t));
}

TweenHandle TweenRunner::Fade(Component& target, float alpha, TweenDesc desc) {
  Tween t = MakeTween(Kind::Fade, &target, std::move(desc));
  t.color = dynamic_cast<ColorTarget*>(&target);
  assert(t.color && "fade on a component without a colour");
  if (!t.color) return {};
  t.to = glm::vec4(alpha);
  return Add(std::move(t));
}

TweenHandle TweenRunner::Float(Object& owner, std::function<float()> get,
                               std::function<void(float)> set, float target, TweenDesc desc) {
  Tween t = MakeTween(Kind::Float, &owner, std::move(desc));
  t.get = std::move(get);
  t.set = std::move(set);
  t.to = glm::vec4(target);
  return Add(std::move(t));
}

// Runs when the delay is over, not when the tween is made, so changes made to the value in between
// become part of the start.
void TweenRunner::Begin(Tween& t, Object* o) {
  t.begun = true;
  if (!o) return;
  switch (t.kind) {
    case Kind::Move:
      t.from = glm::vec4(static_cast<SceneNode*>(o)->Position(), 0.0f);
      break;
    case Kind::MoveAxis: {
      const glm::vec3 p = static_cast<SceneNode*>(o)->Position();
      t.from = glm::vec4(p[static_cast<int>(t.axis)]);
      break;
    }
    case Kind::LocalMove:
      t.from = glm::vec4(static_cast<SceneNode*>(o)->LocalPosition(), 0.0f);
      break;
    case Kind::Scale:
      t.from = glm::vec4(static_cast<SceneNode*>(o)->LocalScale(), 0.0f);
      break;
    case Kind::Rotate:
      t.qFrom = static_cast<SceneNode*>(o)->LocalRotation();
      break;
    case Kind::Color:
      t.from = t.color->GetColor();
      break;
    case Kind::Fade:
      t.from = glm::vec4(t.color->GetColor().a);
      break;
    case Kind::Float:
      t.from = glm::vec4(t.get ? t.get() : 0.0f);
      break;
    case Kind::Interval:
    case Kind::Callback:
      break;
  }
}

// `e` is eased progress: 0 writes the start value, 1 the target. A null object makes this a no-op,
// which is how intervals and callbacks pass through without writing anything.
void TweenRunner::Apply(Tween& t, Object* o, float e) {
  if (!o) return;
  // The last step lands exactly on the target: the game compares tweened colours for equality.
  const glm::vec4 v = e >= 1.0f ? t.to : t.from + (t.to - t.from) * e;
  switch (t.kind) {
    case Kind::Move:
      static_cast<SceneNode*>(o)->SetPosition(glm::vec3(v));
      break;
    case Kind::MoveAxis: {
      auto* n = static_cast<SceneNode*>(o);
      // The other two axes are read afresh on each step, so tweens on different axes of one node
      // can run together without undoing each other.
      glm::vec3 p = n->Position();
      p[static_cast<int>(t.axis)] = v.x;
      n->SetPosition(p);
      break;
    }
    case Kind::LocalMove:
      static_cast<SceneNode*>(o)->SetLocalPosition(glm::vec3(v));
      break;
    case Kind::Scale:
      static_cast<SceneNode*>(o)->SetLocalScale(glm::vec3(v));
      break;
    case Kind::Rotate:
      // glm's slerp takes the shorter arc: from 0 toward 270 degrees about one axis, the node
      // turns back by 90.
      static_cast<SceneNode*>(o)->SetLocalRotation(e >= 1.0f ? t.qTo
                                                             : glm::slerp(t.qFrom, t.qTo, e));
      break;
    case Kind::Color:
      t.color->SetColor(v);
      break;
    case Kind::Fade: {
      // Only alpha is replaced, so a colour tween running on the same component keeps its red,
      // green and blue.
      glm::vec4 c = t.color->GetColor();
      c.a = v.x;
      t.color->SetColor(c);
      break;
    }
    case Kind::Float:
      if (t.set) t.set(v.x);
      break;
    case Kind::Interval:
    case Kind::Callback:
      break;
  }
}

// Completions are queued here, not called, because they may add or kill tweens while Advance is
// still walking the list.
void TweenRunner::Finish(Tween& t) {
  t.dead = true;
  if (t.kind == Kind::Callback) {
    if (t.desc.onComplete) completions_.push_back(std::move(t.desc.onComplete));
  } else if (t.desc.onComplete) {
    completions_.push_back(std::move(t.desc.onComplete));
  }
  // The step's own completion is already queued, so it runs before the sequence's. A sequence
  // killed meanwhile is not found, and the chain stops.
  if (t.sequence)
    if (SequenceState* s = FindSequence(t.sequence)) StartNextStep(*s);
}

// Skips sequences still being built. The pointer is good only until sequences_ next changes.
TweenRunner::SequenceState* TweenRunner::FindSequence(uint64_t id) {
  for (SequenceState& s : sequences_)
    if (s.id == id && !s.dead && !s.building) return &s;
  return nullptr;
}

void TweenRunner::StartNextStep(SequenceState& s) {
  if (s.next >= s.steps.size()) {
    s.dead = true;
    s.running = 0;
    if (s.onComplete) completions_.push_back(std::move(s.onComplete));
    return;
  }
  // The step gets its id only now, from Add. Time left over from the previous step is not carried
  // into it.
  Tween step = std::move(s.steps[s.next++]);
  step.sequence = s.id;
  s.running = Add(std::move(step)).id;
  // The next step begins with the next tween step, not one later.
  tweens_.back().ready = true;
}

void TweenRunner::SweepAndComplete() {
  tweens_.erase(
      std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }),
      tweens_.end());
  // A finished sequence's step list is kept for the next sequence, so a level change that runs
  // the same sequences again allocates nothing.
  for (SequenceState& q : sequences_)
    if (q.dead && q.steps.capacity() > 0 && spareSteps_.size() < spareSteps_.capacity()) {
      // Clearing destroys the steps, with whatever their functions captured, but keeps the buffer
      // for reuse.
      q.steps.clear();
      spareSteps_.push_back(std::move(q.steps));
    }
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const SequenceState& s) { return s.dead; }),
                   sequences_.end());
  // Completions last: they may start or kill tweens freely. A Kill made by one of them sweeps
  // again; the completions it queues are run by this loop.
  if (completing_) return;
  completing_ = true;
  // Walks by index and rereads the size because a completion may append to this vector. Each
  // function is moved to a local first, so it survives the storage moving while it runs.
  for (size_t i = 0; i < completions_.size(); ++i) {
    std::function<void()> fn = std::move(completions_[i]);
    fn();
  }
  completions_.clear();
  completing_ = false;
}

void TweenRunner::Advance(float dt) {
  advancing_ = true;
  // The count is fixed before the loop, so tweens appended during the pass, including the next
  // steps of sequences, wait for a later call.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& t = tweens_[i];
    if (t.dead) continue;
    if (!t.ready) {
      t.ready = true;
      continue;
    }
    Object* o = nullptr;
    // Intervals and callbacks have no target, so for them a null object does not mean a destroyed
    // one.
    if (t.kind != Kind::Interval && t.kind != Kind::Callback) {
      o = t.target.Get();
      if (!o) {
        t.dead = true;  // its object is gone
        // The whole sequence ends with the lost target: its remaining steps do not run and its
        // completion is not queued.
        if (t.sequence)
          if (SequenceState* s = FindSequence(t.sequence)) s->dead = true;
        continue;
      }
    }
    float step = dt;
    if (t.desc.delay > 0.0f) {
      t.desc.delay -= step;
      if (t.desc.delay > 0.0f) continue;
      // The part of the step past the delay counts as running time: a delay of 0.05 with a step of
      // 0.08 starts the tween 0.03 in.
      step = -t.desc.delay;
      t.desc.delay = 0.0f;
    }
    if (!t.begun) Begin(t, o);
    t.elapsed += step;
    const float d = t.desc.duration;
    // The small tolerance stops rounding from costing an extra step when elapsed falls a hair
    // short of the duration.
    if (t.elapsed + 1e-6f < d) {
      float u = t.elapsed / d;
      // Odd loops of a yoyo run backward. Progress is mirrored before easing, so the way back
      // retraces the same curve.
      if (t.desc.loopType == LoopType::Yoyo && (t.loopsDone % 2 == 1)) u = 1.0f - u;
      Apply(t, o, ApplyEase(t.desc.ease, u));
      continue;
    }
    // One loop done.
    ++t.loopsDone;
    const bool more = t.desc.loops < 0 || t.loopsDone < t.desc.loops;
    // loopsDone already includes the loop just ended. A yoyo with two loops therefore ends the
    // first on the target and the second back on the start value.
    const bool backward = t.desc.loopType == LoopType::Yoyo && (t.loopsDone % 2 == 0);
    Apply(t, o, backward ? 0.0f : 1.0f);
    // Without the duration test, a zero-length tween that repeats for ever would never finish;
    // with it, such a tween ends after one loop.
    if (more && d > 0.0f) {
      // Keeps the overshoot so loops stay in time: 0.35 elapsed of a 0.3 duration starts the next
      // loop at 0.05.
      t.elapsed = std::fmod(t.elapsed - d, d);
      // Looked up again: a float tween's setter may have destroyed its owner.
      if (t.desc.loopType == LoopType::Restart) Apply(t, t.target.Get(), 0.0f);
      continue;
    }
    Tween& done = tweens_[i];
    Finish(done);
  }
  // Must be cleared before the sweep: tweens started by completions are then ready for the next
  // call, and a Kill made there sweeps at once.
  advancing_ = false;
  SweepAndComplete();
}

int TweenRunner::Kill(TweenHandle handle, bool complete) {
  if (!handle) return 0;
  int killed = 0;
  // A sequence handle kills its running step and drops the rest.
  if (SequenceState* s = FindSequence(handle.id)) {
    s->dead = true;
    for (Tween& t : tweens_)
      if (!t.dead && t.sequence == s->id) {
        // Apply at 1 needs only the target value, so a step still in its delay can jump too. Steps
        // that have not started are not applied, and of the completions only the sequence's is
        // queued.
        if (complete) Apply(t, t.target.Get(), 1.0f);
        t.dead = true;
        ++killed;
      }
    if (complete && s->onComplete) completions_.push_back(std::move(s->onComplete));
    // Sweeping during Advance would shift the entries under its loop, so there the tween is only
    // marked and Advance sweeps at its end.
    if (!advancing_) SweepAndComplete();
    return killed;
  }
  for (Tween& t : tweens_) {
    if (t.dead || t.id != handle.id) continue;
    if (complete) {
      Object* o = t.target.Get();
      if (!t.begun) Begin(t, o);
      Apply(t, o, 1.0f);
      t.dead = true;
      // Queued even when the target is gone and Apply wrote nothing.
      if (t.desc.onComplete) completions_.push_back(std::move(t.desc.onComplete));
    }
    t.dead = true;
    ++killed;
  }
  if (!advancing_) SweepAndComplete();
  return killed;
}

int TweenRunner::KillTarget(const Object& target, bool complete) {
  int killed = 0;
  for (Tween& t : tweens_) {
    if (t.dead || t.target.Id() != target.Id()) continue;
    // Killing one step ends its sequence, whose completion does not run even with `complete` set.
    if (t.sequence)
      if (SequenceState* s = FindSequence(t.sequence)) s->dead = true;
    if (complete) {
      Object* o = t.target.Get();
      if (!t.begun) Begin(t, o);
      Apply(t, o, 1.0f);
      if (t.desc.onComplete) completions_.push_back(std::move(t.desc.onComplete));
    }
    t.dead = true;
    ++killed;
  }
  // A sequence also ends when a listed step aims at the target while its running step moves
  // something else. That running step plays out, but nothing follows it. The returned count covers
  // tweens only.
  for (SequenceState& s : sequences_) {
    if (s.dead) continue;
    for (const Tween& step : s.steps)
      if (step.target.Id() == target.Id()) {
        s.dead = true;
        break;
      }
  }
  if (!advancing_) SweepAndComplete();
  return killed;
}

// True during a delay as well, and for a sequence handle until its last step has finished. Ids
// start at 1, so an empty handle gives false.
bool TweenRunner::IsPlaying(TweenHandle handle) const {
  for (const Tween& t : tweens_)
    if (!t.dead && t.id == handle.id) return true;
  for (const SequenceState& s : sequences_)
    if (!s.dead && s.id == handle.id) return true;
  return false;
}

// Steps still waiting inside a sequence are not counted.
int TweenRunner::ActiveCount() const {
  int n = 0;
  for (const Tween& t : tweens_)
    if (!t.dead) ++n;
  return n;
}

// Drops everything without running a completion. nextId_ keeps counting, so an old handle cannot
// match a later tween.
void TweenRunner::Clear() {
  tweens_.clear();
  sequences_.clear();
  completions_.clear();
}

// --- Sequences --------------------------------------------------------------------------------

TweenRunner::SequenceBuilder TweenRunner::Sequence() {
  SequenceState s;
  // Tweens and sequences draw ids from one counter, so a handle can name either without saying
  // which.
  s.id = nextId_++;
  if (!spareSteps_.empty()) {
    s.steps = std::move(spareSteps_.back());
    spareSteps_.pop_back();
  } else {
    // Reached when more sequences are in use than there are spare lists.
    s.steps.reserve(kStepsPerSequence);
  }
  sequences_.push_back(std::move(s));
  SequenceBuilder b(*this);
  b.id_ = sequences_.back().id;
  return b;
}

namespace {
// A template because Tween is private to TweenRunner and cannot be named here, though it can be
// deduced.
template <class F>
auto& AppendStep(std::vector<F>& steps, F t) {
  steps.push_back(std::move(t));
  return steps.back();
}
}  // namespace

// Looks the sequence up by id on every call, since sequences_ may move its storage between calls.
// Presence is only asserted, so a builder must not be used once its sequence has been swept.
#define PLK_SEQ_STATE()                                                           \
  auto it = std::find_if(runner_.sequences_.begin(), runner_.sequences_.end(),    \
                         [this](const SequenceState& s) { return s.id == id_; }); \
  assert(it != runner_.sequences_.end())

// Steps are stored without going through Add, so they have no id and take no time until their turn
// comes.
TweenRunner::SequenceBuilder& TweenRunner::SequenceBuilder::Move(SceneNode& node,
                                                                 const glm::vec3& target,
                                                                 TweenDesc desc) {
  PLK_SEQ_STATE();
  Tween t = runner_.MakeTween(Kind::Move, &node, std::move(desc));
  t.to = glm::vec4(target, 0.0f);
  AppendStep(it->steps, std::move(t));
  return *this;
}
TweenRunner::SequenceBuilder& TweenRunner::SequenceBuilder::MoveAxis(SceneNode& node, Axis axis,
                                                                     float target, TweenDesc desc) {
  PLK_SEQ_STATE();
  Tween t = runner_.MakeTween(Kind::MoveAxis, &node, std::move(desc));
  t.axis = axis;
  t.to = glm::vec4(target);
  AppendStep(it->steps, std::move(t));
  return *this;
}
TweenRunner::SequenceBuilder& TweenRunner::SequenceBuilder::Scale(SceneNode& node,
                                                                  const glm::vec3& target,
                                                                  TweenDesc desc) {
  PLK_SEQ_STATE();
  Tween t = runner_.MakeTween(Kind::Scale, &node, std::move(desc));
  t.to = glm::vec4(target, 0.0f);
  AppendStep(it->steps, std::move(t));
  return *this;
}
TweenRunner::SequenceBuilder& TweenRunner::SequenceBuilder::Rotate(SceneNode& node,
                                                                   const glm::vec3& euler,
                                                                   TweenDesc desc) {
  PLK_SEQ_STATE();
  Tween t = runner_.MakeTween(Kind::Rotate, &node, std::move(desc));
  t.qTo = SceneNode::EulerToQuat(euler);
  AppendStep(it->steps, std::move(t));
  return *this;
}
TweenRunner::SequenceBuilder& TweenRunner::SequenceBuilder::Color(Component& target,
                                                                  const glm::vec4& rgba,
                                                                  TweenDesc desc) {
  PLK_SEQ_STATE();
  Tween t = runner_.MakeTween(Kind::Color, &target, std::move(desc));
  t.color = dynamic_cast<ColorTarget*>(&target);
  assert(t.color);
  t.to = rgba;
  // With assertions compiled out, a component without a colour just leaves this step out and the
  // sequence goes on.
  if (t.color) AppendStep(it->steps, std::move(t));
  return *this;
}
TweenRunner::SequenceBuilder& TweenRunner::SequenceBuilder::Fade(Component& target, float alpha,
                                                                 TweenDesc desc) {
  PLK_SEQ_STATE();
  Tween t = runner_.MakeTween(Kind::Fade, &target, std::move(desc));
  t.color = dynamic_cast<ColorTarget*>(&target);
  assert(t.color);
  t.to = glm::vec4(alpha);
  if (t.color) AppendStep(it->steps, std::move(t));
  return *this;
}
TweenRunner::SequenceBuilder& TweenRunner::SequenceBuilder::Interval(float seconds) {
  PLK_SEQ_STATE();
  AppendStep(it->steps, runner_.MakeTween(Kind::Interval, nullptr, TweenDesc{.duration = seconds}));
  return *this;
}
TweenRunner::SequenceBuilder& TweenRunner::SequenceBuilder::Callback(std::function<void()> fn) {
  PLK_SEQ_STATE();
  // The function is the completion of a zero-length tween, so it runs in the sweep after the pass.
  // The following step begins on a later pass and sees whatever the function changed.
  AppendStep(it->steps,
             runner_.MakeTween(Kind::Callback, nullptr,
                               TweenDesc{.duration = 0.0f, .onComplete = std::move(fn)}));
  return *this;
}
TweenHandle TweenRunner::SequenceBuilder::Play(std::function<void()> onComplete) {
  PLK_SEQ_STATE();
  // FindSequence ignores sequences still being built, so without this the chain would stop after
  // its first step.
  it->building = false;
  it->onComplete = std::move(onComplete);
  // With no steps, this ends the sequence at once and queues its completion for the next sweep.
  runner_.StartNextStep(*it);
  // Steps are queued like any tween made now: they begin with the next tween step.
  if (runner_.advancing_ && !runner_.tweens_.empty()) runner_.tweens_.back().ready = false;
  return {id_};
}
#undef PLK_SEQ_STATE

}  // namespace plk
