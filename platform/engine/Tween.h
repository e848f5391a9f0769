#pragma once
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/Handle.h"

namespace plk {

class Component;
class ColorTarget;
class SceneNode;

enum class Ease : uint8_t { Linear, OutQuad, InQuad, InOutQuad, InOutSine };
float ApplyEase(Ease ease, float t);

enum class LoopType : uint8_t { Restart, Yoyo };

// How a tween runs. Designated initialisers keep call sites readable:
//   Tweens().MoveY(node, 3.0f, {.duration = 0.45f, .onComplete = [this] { Hide(); }});
struct TweenDesc {
  float duration = 0.3f;
  float delay = 0.0f;         // scaled seconds before the tween begins
  Ease ease = Ease::OutQuad;  // the facility's default
  int loops = 1;              // -1 repeats for ever
  LoopType loopType = LoopType::Restart;
  std::function<void()> onComplete;
};

// Identifies a tween or a sequence for Kill; zero is none.
struct TweenHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Animates node transforms, colours and plain floats toward a target over time, from the value
// they have when the tween begins. Runs on scaled time in step 4 of the frame; a tween made during
// that step begins in the next frame. A tween whose target was destroyed is dropped silently.
class TweenRunner {
 public:
  enum class Axis : uint8_t { X, Y, Z };

  TweenRunner();

  TweenHandle Move(SceneNode& node, const glm::vec3& worldTarget, TweenDesc desc);
  TweenHandle MoveAxis(SceneNode& node, Axis axis, float worldTarget, TweenDesc desc);
  TweenHandle MoveX(SceneNode& n, float x, TweenDesc d) {
    return MoveAxis(n, Axis::X, x, std::move(d));
  }
  TweenHandle MoveY(SceneNode& n, float y, TweenDesc d) {
    return MoveAxis(n, Axis::Y, y, std::move(d));
  }
  TweenHandle MoveZ(SceneNode& n, float z, TweenDesc d) {
    return MoveAxis(n, Axis::Z, z, std::move(d));
  }
  TweenHandle LocalMove(SceneNode& node, const glm::vec3& localTarget, TweenDesc desc);
  TweenHandle Scale(SceneNode& node, const glm::vec3& localTarget, TweenDesc desc);
  // Local rotation toward Euler angles in degrees, along the shortest path.
  TweenHandle Rotate(SceneNode& node, const glm::vec3& localEulerTarget, TweenDesc desc);
  // `target` must implement ColorTarget.
  TweenHandle Color(Component& target, const glm::vec4& rgba, TweenDesc desc);
  TweenHandle Fade(Component& target, float alpha, TweenDesc desc);
  // A float reached through a getter and setter, tied to `owner`'s lifetime.
  TweenHandle Float(Object& owner, std::function<float()> get, std::function<void(float)> set,
                    float target, TweenDesc desc);

  // --- Sequences: steps run one after another; each tween step begins from the value current then.
  class SequenceBuilder {
   public:
    SequenceBuilder& Move(SceneNode& node, const glm::vec3& worldTarget, TweenDesc desc);
    SequenceBuilder& MoveAxis(SceneNode& node, Axis axis, float target, TweenDesc desc);
    SequenceBuilder& MoveX(SceneNode& n, float x, TweenDesc d) {
      return MoveAxis(n, Axis::X, x, std::move(d));
    }
    SequenceBuilder& MoveY(SceneNode& n, float y, TweenDesc d) {
      return MoveAxis(n, Axis::Y, y, std::move(d));
    }
    SequenceBuilder& Scale(SceneNode& node, const glm::vec3& localTarget, TweenDesc desc);
    SequenceBuilder& Rotate(SceneNode& node, const glm::vec3& localEuler, TweenDesc desc);
    SequenceBuilder& Color(Component& target, const glm::vec4& rgba, TweenDesc desc);
    SequenceBuilder& Fade(Component& target, float alpha, TweenDesc desc);
    SequenceBuilder& Interval(float seconds);
    SequenceBuilder& Callback(std::function<void()> fn);
    // Starts the sequence; `onComplete` runs after its last step.
    TweenHandle Play(std::function<void()> onComplete = {});

   private:
    friend class TweenRunner;
    explicit SequenceBuilder(TweenRunner& runner) : runner_(runner) {}
    TweenRunner& runner_;
    uint64_t id_ = 0;
  };
  SequenceBuilder Sequence();

  // Kill stops without completing unless `complete` is set, in which case the value jumps to the
  // target and the completion runs. Returns the number of tweens killed.
  int Kill(TweenHandle handle, bool complete = false);
  // Every tween (and sequence) on this node or component.
  int KillTarget(const Object& target, bool complete = false);
  bool IsPlaying(TweenHandle handle) const;
  int ActiveCount() const;

  // Step 4 of the frame.
  void Advance(float scaledDt);
  void Clear();

 private:
  enum class Kind : uint8_t {
    Move,
    MoveAxis,
    LocalMove,
    Scale,
    Rotate,
    Color,
    Fade,
    Float,
    Interval,
    Callback
  };
  struct Tween {
    uint64_t id = 0;
    uint64_t sequence = 0;  // owning sequence, 0 when standalone
    Kind kind = Kind::Move;
    Axis axis = Axis::X;
    Handle<Object> target;
    ColorTarget* color = nullptr;
    std::function<float()> get;
    std::function<void(float)> set;
    glm::vec4 from{0.0f}, to{0.0f};
    glm::quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
    TweenDesc desc;
    float elapsed = 0.0f;
    int loopsDone = 0;
    bool begun = false;
    bool ready = false;  // false until the tween step after the one that made it
    bool dead = false;
  };
  struct SequenceState {
    uint64_t id = 0;
    std::vector<Tween> steps;
    size_t next = 0;
    uint64_t running = 0;  // id of the step being played
    std::function<void()> onComplete;
    bool dead = false;     // finished or killed
    bool building = true;  // steps still being appended; Play starts it
  };

  Tween MakeTween(Kind kind, Object* target, TweenDesc desc);
  TweenHandle Add(Tween t);
  // `o` is the tween's target, looked up once by the caller (null for intervals and callbacks).
  void Begin(Tween& t, Object* o);
  void Apply(Tween& t, Object* o, float eased);
  void Finish(Tween& t);
  void StartNextStep(SequenceState& s);
  SequenceState* FindSequence(uint64_t id);
  void SweepAndComplete();

  std::vector<Tween> tweens_;
  std::vector<SequenceState> sequences_;
  static constexpr size_t kSpareSequences = 32;   // sequences running at once, at most
  static constexpr size_t kStepsPerSequence = 8;  // steps of one sequence, at most
  std::vector<std::vector<Tween>> spareSteps_;    // emptied step lists of finished sequences
  std::vector<std::function<void()>> completions_;
  uint64_t nextId_ = 1;
  bool advancing_ = false;
  bool completing_ = false;  // completions are running; a nested sweep leaves them to that loop
};

}  // namespace plk
