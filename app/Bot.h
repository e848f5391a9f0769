#pragma once
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "app/HopModel.h"
#include "app/HumanSkill.h"
#include "app/WallWatch.h"
#include "platform/engine/Handle.h"

namespace plk {

class Button;
struct Bounds;
class Renderer;
class Scene;
class SceneNode;
class ScriptedInput;

// The built-in player of --autoplay. It plays whole sessions as a person would and through the
// same hands (the scripted input's presses and taps): it presses play until the menu takes it,
// closes the how-to-play panel, hops from wall to wall, and restarts after game over.
//
// It decides only from what is on screen: the piece's and the walls' visible shapes, where they
// are and how they have moved, and the view's edges. It learns the hop by watching its own taps
// (every tap stops the piece and throws it the same way) and the walls' motion by watching them,
// then taps when the hop it foresees lands the piece well on the wall ahead, choosing the moment
// within the next second or so. While the piece flies it taps again if the landing it foresees
// has turned bad and a new hop from there does better. Waiting on a wall, it weighs every moment
// once and carries that over to the frames after, weighing again only once something a moment's
// worth rests on has moved off what it foresaw.
class Bot {
 public:
  // `hands` is how it presses and taps; `scene` is only looked at.
  Bot(Scene& scene, ScriptedInput& hands) : scene_(scene), hands_(hands) { walk_.reserve(1024); }
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Before each frame: looks at the scene as the last frame left it, then presses or taps (they
  // reach the scene in the frame's step 1).
  void Act();

  // Weighs every moment to tap afresh each frame, all of them, instead of carrying the plan from a
  // wall over and stopping once the choice is settled: the yardstick those are held to.
  void WeighAfresh(bool afresh) { afresh_ = afresh; }
  // Bounds the hops followed in a frame (on unless told): a plan from a wall that needs more goes
  // on in the frames after, and meanwhile only a sure hop is taken. Off, a frame weighs all it
  // needs at once: the yardstick for the carrying of plans.
  void BoundWork(bool bound) { boundWork_ = bound; }
  // Works out what a hop overlaps across step by step also along a path that never turns back,
  // where it halves unless told: the yardstick the halving is held to.
  void SweepStepByStep(bool stepByStep) { stepByStep_ = stepByStep; }
  // Plays as a person would (HumanSkill, drawn from `seed`): each tap decided a reaction time
  // before it lands, on what was on screen then, and landing a little off the moment meant. The
  // walls and parts off screen are not seen at all. Without it the bot plays perfectly.
  void PlayAsHuman(uint64_t seed) { human_.emplace(seed); }

  int Taps() const { return taps_; }
  int Restarts() const { return restarts_; }

 private:
  static constexpr int kMaxWalls = 16;
  static constexpr int kNearWalls = 6;  // walls near enough to matter for one hop
  static constexpr int kMaxParts = 64;  // parts of the rows between the walls
  static constexpr int kNearParts = 16;
  static constexpr int kMaxWait = 72;      // frames ahead a tap may be put off to (1.2 s at 60 Hz)
  static constexpr int kMaxRethrow = 100;  // frames into a hop a second tap may come (1.7 s)
  // Plans of two taps put the second from this frame of the first hop on, every few frames.
  static constexpr int kRethrowFrom = 12;
  static constexpr int kRethrowStride = 3;
  static constexpr int kHorizon = 200;  // frames of a hop followed (3.3 s at 60 Hz)
  static constexpr int kGrid = kMaxRethrow + kHorizon + 1;

  struct Control {
    const char* name;
    float delay;    // seconds it shows before the bot presses it
    bool restarts;  // pressing it starts a new run
    Handle<Button> button;
    double shownSince = -1.0;
  };
  struct WallEye {
    Handle<SceneNode> block;
    Handle<Renderer> look;
    WallWatch watch;
    bool seen = false;
    float left = 0.0f, right = 0.0f, top = 0.0f, lastTop = 0.0f;
    float hazard = 0.0f;  // height of a spike above the top; 0 without one
  };
  // A part of the rows between the walls: boxes and trampolines block a hop, spikes end it.
  struct PartEye {
    Handle<SceneNode> node;
    Handle<Renderer> look;
    bool deadly = false;
    bool seen = false;
    // The space it has been seen to fill since it last came into sight or was sent ahead: parts
    // bob up and down, so this is where it may be.
    float left = 0.0f, right = 0.0f, low = 0.0f, high = 0.0f;
  };
  enum class Kind : uint8_t { Land, Side, Dead, Flying };
  struct Outcome {
    Kind kind = Kind::Flying;
    int wall = -1;        // index among the near walls
    float margin = 0.0f;  // of a landing: how far inside the top's nearer edge it lands
    float x = 0.0f;       // ... and where
    int step = kHorizon;
  };

  void Refresh();
  void UseControls(double realTime);
  void Look(double now);
  void LookAtParts();
  // Whether something at `b` is seen: on screen, for a person; anywhere, for the perfect bot.
  bool Shown(const Bounds& b) const;
  void LookAtPiece(double now);
  void Play(double now);
  void PlanFromRest(double now, float dt);
  void PlanInFlight(double now, float dt);
  void Tap(double now);
  // Finds the near walls and parts, to foresee the walls' tops over the grid of `dt` steps from
  // now as far as the planning looks.
  void Foresee(double now, float dt);
  // Near wall `n`'s top foreseen at grid step `i`.
  float Top(int n, int i);
  // Foresees near wall `n`'s top up to grid step `end`, or some way past it.
  void ForeseeTo(int n, int end);
  // How far a moment's second taps are followed: the worth so far (before a rising wall's cap),
  // the last second tap's, the first hop's end and the next second tap's frame.
  struct Saving {
    float value = 0.0f, previous = 0.0f;
    int16_t end = 0, next = 0;
  };
  // What a tap at grid step `k` from `start` is worth, in two parts: the hop alone, what the tap
  // is worth at least (a second tap only adds); then, unless it lands, the second taps that may
  // save it, followed on from `s` until the worth passes `above` (false) or all are (true).
  float FirstHopValue(int k, glm::vec2 start, int skip, float dt, int& end, bool& landed);
  bool SaveHop(int k, glm::vec2 start, float dt, Saving& s, float above);
  // A hop's displacements per grid step, and how far left and right of its start they reach.
  struct Path {
    std::array<glm::vec2, kHorizon + 1> at{};
    float minX = 0.0f;
    float maxX = 0.0f;
    bool rightward = false;  // x never falls from one step to the next
    void Measure();          // minX, maxX and rightward from `at`
  };
  // The parts and walls a hop from one x along one path can meet, and which of them it overlaps
  // across at each step: the piece's x along a path does not hang on when the hop starts, so
  // every moment weighed from a wall shares one of these for each path it follows.
  struct Sweep {
    struct Box {
      float left, right, low, high;  // a part grown by the clearance
      int n;                         // in nearParts_
    };
    struct Column {
      float left, right, hazard;
      int n;  // in near_
    };
    uint64_t made = 0;  // the plays_ it was made in; 0 never
    float x = 0.0f;     // where the hops start across
    const Path* path = nullptr;
    int skip = -1;  // the near wall left out
    float clearance = 0.0f;
    std::array<Box, kNearParts> parts{};  // those within the path's reach, in order
    int partCount = 0;
    std::array<Column, kNearWalls> walls{};  // likewise
    int wallCount = 0;
    int filled = 1;  // steps of `over` worked out
    // Bit j: parts[j] overlaps the piece across at that step; bit kNearParts + j: walls[j] does.
    std::array<uint32_t, kHorizon + 1> over{};
  };
  static_assert(kNearParts + kNearWalls <= 32);
  // Sweep `slot` made for hops from `x` along `path`, made afresh if it was made for others.
  Sweep& SweepFrom(int slot, float x, const Path& path, int skip, float clearance);
  // Works out `over` up to step `end`, or some way past it.
  void Extend(Sweep& s, int end) const;
  void ExtendRightward(Sweep& s, int end) const;
  // The hop starting at grid step `k` from `start` along the sweep's path, passing the rows'
  // parts no closer than its clearance.
  Outcome Follow(int k, glm::vec2 start, Sweep& sweep, float dt);
  float Value(const Outcome& o, glm::vec2 from) const;
  // The grid step to tap at among values_ from `first` up to `count`.
  int Choose(int count, float slack, int first = 0);
  // Every moment is weighed each frame, none carried over or left out once the choice is settled.
  bool WeighsAll() const { return afresh_ || human_.has_value(); }
  // As a person: the reaction, in grid steps of `dt`, for the tap being decided.
  int Reaction(float dt);
  // As a person: the tap decided now lands a reaction time from now, a little off.
  void TapAfterReaction(double now, float dt);
  // Whether values_ up to moment `k` settle whether Choose takes the first moment, with `slack`:
  // the bot taps only at the first, so no later moment can change what it does.
  bool Settled(int k, float slack) const;
  static bool Good(const Outcome& o);
  // Frames since the plan weighed from a wall, while all it was weighed from still holds; -1 once
  // anything it depends on has moved off what it foresaw.
  // `topsMoved` is set when only a near wall's top moved by more than the plan's room somewhere:
  // the plan holds, but some moments must be weighed again (Revisit).
  int PlanAge(double now, float dt, int riding, bool& topsMoved) const;
  // Weighs again the moments of a plan of `age` whose hops came nearer a moved top than it moved,
  // and takes the tops as foreseen now as the plan's.
  void Revisit(int age, int riding);
  // Starts a plan from what this frame sees.
  void NewPlan(double now, float dt, int riding);
  // Where a hop from the wall ridden (near wall `riding`, -1 for none) would start at grid step
  // `k`.
  glm::vec2 StartAt(int k, int riding) const;
  // The worth of a tap at grid step `k` of this frame, from the plan where it is weighed well
  // enough already: `exactly`, or at least; weighing exactly stops once it passes `above`.
  float Weigh(int k, int riding, float dt, bool exactly,
              float above = std::numeric_limits<float>::infinity());
  // Whether to tap now, the first of `count` moments, weighing them only as far as settles it.
  bool TapNow(int count, int riding, float dt);
  // The frame's steps of following hops are spent.
  bool OutOfSteps() const { return boundWork_ && !WeighsAll() && stepsLeft_ <= 0; }
  // Notes how near a weighed hop passed the top of near wall `n` at this frame's grid step `i`.
  void NoteRoom(int n, int i, float gap);

  Scene& scene_;
  ScriptedInput& hands_;
  uint64_t load_ = 0;
  bool loaded_ = false;
  std::array<Control, 3> controls_{{{"PlayButton", 0.0f, false, {}},
                                    {"HowToPlayCloseButton", 0.5f, false, {}},
                                    {"RestartButton", 0.8f, true, {}}}};
  double lastPress_ = -1.0;

  std::array<WallEye, kMaxWalls> walls_{};
  int wallCount_ = 0;
  std::vector<SceneNode*> walk_;  // nodes still to look at while reading a new scene
  WallWatch::Turns turns_;
  std::array<PartEye, kMaxParts> parts_{};
  int partCount_ = 0;

  // The view as last seen, and how fast its left edge scrolls.
  float viewLeft_ = 0.0f, viewRight_ = 0.0f, viewBottom_ = 0.0f, viewTop_ = 0.0f;
  float viewSpeed_ = 0.0f;
  double viewT_ = -1.0;

  // The piece as last seen.
  bool pieceSeen_ = false;
  glm::vec2 piece_{0.0f}, half_{0.3f}, velocity_{0.0f};
  std::array<glm::vec2, 4> trail_{};  // recent centres, for the velocity
  std::array<double, 4> trailT_{};
  int trailCount_ = 0;
  double pieceT_ = 0.0;
  int restWall_ = -1;      // index of the wall it rides, -1 when none
  bool still_ = false;     // not moving at all (stopped against a wall's side)
  bool touching_ = false;  // within touching distance of a wall it does not ride
  double restSince_ = 0.0;
  float restOffset_ = 0.0f;  // the piece's bottom above a wall's visible top while it rides it

  HopModel hop_;
  int launchWall_ = -1;  // the wall the watched hop left

  // Planning scratch, kept to allocate nothing per frame.
  std::array<int, kNearWalls> near_{};
  int nearCount_ = 0;
  std::array<int, kNearParts> nearParts_{};
  int nearPartCount_ = 0;
  std::array<std::array<float, kGrid>, kNearWalls> tops_{};
  std::array<int, kNearWalls> foreseen_{};  // grid steps of each wall's tops_ filled this frame
  double foreseeFrom_ = 0.0;                // the grid's start this frame
  float foreseeDt_ = 0.0f;                  // and its step
  Path hopPath_;
  uint64_t pathRevision_ = ~uint64_t{0};  // the hop's revision and grid step hopPath_ was made for
  float pathDt_ = 0.0f;
  Path onPath_;
  // Slot 0 is for the first tap's hops, slot 1 + r for second taps at the r-th frame they may
  // come at, and the last for hops in flight, each from its own x.
  static constexpr int kRethrowSweeps = (kMaxRethrow - kRethrowFrom) / kRethrowStride + 1;
  std::array<Sweep, kRethrowSweeps + 2> sweeps_{};
  uint64_t plays_ = 0;  // frames planned in, for telling this frame's sweeps
  std::array<float, kMaxRethrow + 1> values_{};

  // The moments to tap weighed from a wall, and what they were weighed from: while everything
  // else stands as it was and the walls keep within what the weighed hops left between them and
  // the tops, a later frame takes the worth of its moments from here and weighs only those past
  // the plan's end.
  static constexpr int kPlanSpan = kGrid + kMaxWait;  // grid steps a plan may look at
  struct RestPlan {
    bool held = false;  // a plan is kept
    double time = 0.0;  // when it was weighed; grid steps below count from here
    float dt = 0.0f;    // seconds per grid step
    int riding = -1;    // index in walls_ of the wall the piece rode, -1 when standing still
    // The worth of a tap at each moment, known exactly, or at least (its first hop alone), or not
    // yet: a later frame weighs what a decision then needs.
    enum class Weighed : uint8_t { No, AtLeast, Exactly };
    std::array<Weighed, 2 * kMaxWait + 1> weighed{};
    std::array<float, 2 * kMaxWait + 1> values{};
    std::array<Saving, 2 * kMaxWait + 1> saving{};  // each moment's
    // Each moment's own room to each near wall's top (as `room`, the least over its hops) and
    // the grid steps where its hops came over that wall: a top that moves there by more than the
    // room has that moment weighed again, and the others keep theirs.
    std::array<std::array<float, kNearWalls>, 2 * kMaxWait + 1> momentRoom{};
    std::array<std::array<int16_t, kNearWalls>, 2 * kMaxWait + 1> momentFirst{}, momentLast{};
    glm::vec2 piece{0.0f}, half{0.0f};  // the piece and its size as seen then
    float restOffset = 0.0f;            // its bottom above the tops
    float viewLeft = 0.0f, viewSpeed = 0.0f, viewBottom = 0.0f, viewTop = 0.0f;  // the view then
    std::array<int, kNearWalls> near{};  // the near walls then, as near_
    int nearCount = 0;
    std::array<glm::vec3, kNearWalls> wallBoxes{};  // left, right, hazard
    std::array<int, kNearParts> nearParts{};        // the near parts then, as nearParts_
    int nearPartCount = 0;
    std::array<glm::vec4, kNearParts> partBoxes{};                // left, right, low, high
    int known = 0;                                                // grid steps of `tops` filled
    std::array<std::array<float, kPlanSpan>, kNearWalls> tops{};  // the near walls' foreseen tops
    // How near to each top, at each step, the weighed hops passed over or under it (infinite
    // where none came over the wall): a top may move by less without changing any outcome.
    std::array<std::array<float, kPlanSpan>, kNearWalls> room{};
    float viewRoom = 0.0f;  // the same for the view's left edge
    Path path;              // the hop as learned then
  };
  RestPlan plan_;
  bool afresh_ = false;              // every frame weighs from scratch
  std::optional<HumanSkill> human_;  // plays as a person would
  int reaction_ = -1;    // as a person: grid steps of the reaction for the tap being decided
  double tapAt_ = -1.0;  // as a person: when the tap decided on lands; -1 while none is
  int noteAt_ = -1;      // while weighing from a wall, the plan's grid step of this frame's first
  int noteMoment_ = -1;  // ... and the plan's moment being weighed
  // Steps of hops followed in a frame: a plan from a wall that weighs every moment with the second
  // taps that may save it takes several game frames' time; this many steps keep a frame's
  // planning, its looking and foreseeing included, under the game frame's worst (about 19 us
  // against 22 at the 99th percentile), the rest going on in the frames after. Fewer leave the
  // bot waiting on walls: 1000 score a fifth less.
  static constexpr int kStepsPerFrame = 1500;
  int stepsLeft_ = 0;          // of this frame's
  bool shortOfSteps_ = false;  // this frame's weighing stopped for want of them
  bool boundWork_ = true;
  bool stepByStep_ = false;
  std::array<std::array<float, kGrid>, kNearWalls> moved_{};  // Revisit's scratch

  int taps_ = 0;
  int restarts_ = 0;
};

}  // namespace plk
