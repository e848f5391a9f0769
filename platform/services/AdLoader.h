#pragma once
#include <cstdint>

#include "platform/engine/Random.h"

namespace plk {

// Whether a simulated network's loads find a video.
enum class AdFill : uint8_t {
  Always,
  Never,
  Random,  // each load succeeds or fails with even odds
};

// One simulated network's video load, on unscaled time: requested, settled kLoadSeconds later as
// loaded or failed, consumed by a show. Random fills draw from the loader's own seeded source, so
// the game's random sequence is the same whatever the ads do.
class AdLoader {
 public:
  static constexpr double kLoadSeconds = 0.5;

  enum class Outcome : uint8_t { None, Loaded, Failed };

  AdLoader(AdFill fill, uint64_t seed) : fill_(fill), random_(seed) {}

  // Starts a load at `startAt` (seconds of unscaled time); ignored while one is on its way or a
  // video is ready.
  void Request(double startAt);
  // Settles a load that is due by `now`, reporting what came of it; None when nothing settled.
  Outcome Settle(double now);
  bool Loaded() const { return state_ == State::Loaded; }
  bool Loading() const { return state_ == State::Loading; }
  // The ready video is shown: the next one needs a new load.
  void Consume() { state_ = State::Idle; }

 private:
  enum class State : uint8_t { Idle, Loading, Loaded };

  AdFill fill_;
  Random random_;
  State state_ = State::Idle;
  double dueAt_ = 0.0;  // unscaled time the load in progress settles
};

}  // namespace plk
