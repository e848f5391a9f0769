#pragma once
#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneMemory.h"
#include "platform/engine/Tween.h"

namespace plk {

// One step of a track: a tween toward `value` from wherever the property is when the step begins.
struct AnimatorKey {
  enum class Property : uint8_t {
    Scale,     // local scale (x, y, z)
    Rotation,  // local Euler degrees (x, y, z)
    Color,     // the target's ColorTarget, rgba
    Alpha,     // the target's ColorTarget alpha, value.x
    Wait,      // nothing for `duration`
  };
  Property property = Property::Scale;
  glm::vec4 value{1.0f};
  float duration = 0.3f;  // 0 sets the value at once
  Ease ease = Ease::OutQuad;
};

// Keys played one after another on one node: the animator's own (empty target) or the first
// descendant with that name. Color and Alpha keys drive the node's first ColorTarget component.
struct AnimatorTrack {
  std::string target;
  std::vector<AnimatorKey> keys;
};

// Tracks played together when `trigger` is set; the clip ends when its last track does.
struct AnimatorClip {
  std::string trigger;
  std::vector<AnimatorTrack> tracks;
  bool loop = false;  // starts again at its end (the end events run every time)
};

// Plays tween clips on named triggers. An end event (bound by the scene, like an animation event)
// runs when a clip has played to its end; a clip cut short by another trigger or by the component
// being disabled raises none. Runs on scaled time through the scene's TweenRunner.
class Animator final : public Component {
 public:
  void AddClip(AnimatorClip clip);
  // A clip shared with other animators and loads: a builder makes its clips once per process.
  void AddClip(std::shared_ptr<const AnimatorClip> clip);
  void AddEndEvent(std::string_view trigger, std::function<void()> event);

  // Starts the trigger's clip from its beginning, cutting short the one playing. Unknown triggers
  // are ignored.
  void SetTrigger(std::string_view trigger);
  bool IsPlaying() const { return playing_ >= 0; }
  // The trigger of the clip playing, or "" when idle.
  std::string_view PlayingClip() const;

  // Disabling cuts the playing clip short (its tweens are killed, no end event).
  void Disabled() override { Stop(); }

 private:
  struct Entry {
    std::shared_ptr<const AnimatorClip> clip;
    SceneVector<std::function<void()>> endEvents;
  };

  Entry* Find(std::string_view trigger);
  void Start(int index);
  void Stop();
  void TrackEnded(uint64_t play);

  SceneVector<Entry> clips_;          // in the scene's memory, as are the running tracks
  SceneVector<TweenHandle> running_;  // the playing clip's tracks; room for the largest clip
  int playing_ = -1;
  int tracksLeft_ = 0;
  uint64_t play_ = 0;  // tells a finished track of an older play from one of the current
};

}  // namespace plk
