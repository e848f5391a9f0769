#pragma once
#include <cstddef>
#include <span>

namespace plk {

// Follows the top of one wall as the bot sees it from frame to frame, and foresees it. Walls rise
// and sink between two heights that every wall shares; each leg eases out (fast at first, slowing
// to a stop) over a duration that a wall keeps from one leg to the next. A leg may also start
// part-way, when the piece leaves a wall and it sinks at once. From the height a leg started at,
// the height it is heading for and two sightings in the leg, the leg's start and duration follow.
class WallWatch {
 public:
  // The two heights legs turn at, learned from all walls: a rise ends at the top of the travel
  // and a sink at its bottom (a sink may start lower, when the piece leaves a rising wall).
  struct Turns {
    float high = 0.0f;
    float low = 0.0f;
    bool highKnown = false;
    bool lowKnown = false;
  };

  // Forgets the wall's motion (a new scene).
  void Reset() { *this = WallWatch(); }
  // The wall's top seen at `time` (scaled seconds).
  void Observe(float top, double time, Turns& turns);
  // The top foreseen at `time`, from the last sighting on.
  float Predict(double time, const Turns& turns) const;
  // The same at `from`, `from` + `step`, ... for every element of `out` from `first` on (those
  // before are left as they are), the leg solved once.
  void PredictEvery(double from, double step, const Turns& turns, std::span<float> out,
                    size_t first = 0) const;

  float Top() const { return lastY_; }
  // Speed of the top over the last frame, units per second.
  float Speed() const { return speed_; }

 private:
  // Where the current leg stands: its start time and duration, when they can be told.
  bool Solve(const Turns& turns, double& t0, float& duration, float& target) const;
  // The top at `time` once Solve has answered (or not, `solved` false).
  float At(double time, const Turns& turns, bool solved, double t0, float duration,
           float target) const;

  bool seen_ = false;
  double lastT_ = 0.0;
  float lastY_ = 0.0f;
  float speed_ = 0.0f;
  int dir_ = 0;  // +1 rising, -1 sinking, 0 not seen moving yet
  float legFrom_ = 0.0f;
  bool legFromTurn_ = false;  // the leg began at one of the two turning heights
  double legFromT_ = 0.0;     // time of the last sighting of the previous leg
  double firstT_ = 0.0;       // first and latest sightings in the current leg
  float firstY_ = 0.0f;
  double latestT_ = 0.0;
  float latestY_ = 0.0f;
  float lastLegDuration_ = 0.0f;  // of the last whole leg from turn to turn; 0 when none
};

}  // namespace plk
