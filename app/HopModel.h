#pragma once
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>

namespace plk {

// What the bot has learned of a hop: how far the piece has moved from where it was tapped, a
// given time after the tap. Every tap stops the piece and applies the same impulses, so one table
// serves every hop; it is learned by watching the piece after the bot's own taps, for as long as
// nothing touches it. Beyond what has been seen, the piece is taken to fall freely.
class HopModel {
 public:
  static constexpr float kBin = 1.0f / 60.0f;  // seconds per entry
  static constexpr int kBins = 240;            // four seconds of flight
  // Entries seen before predictions are trusted: the rise and the start of the fall.
  static constexpr int kKnownBins = 45;

  // A tap at `time` (scaled seconds) from `origin`.
  void BeginFlight(glm::vec2 origin, double time);
  // The piece seen at `position` while nothing can have touched it: learned from.
  void Observe(glm::vec2 position, double time);
  // The piece seen while something may have touched it: not learned from, nor the gap up to it.
  void Skip(glm::vec2 position, double time);
  // Something stopped or deflected the piece: stop following this flight.
  void EndFlight() { flying_ = false; }

  bool Watching() const { return flying_; }
  bool Known() const { return end_ >= kKnownBins; }
  // Seconds since the flight being watched began.
  float Elapsed(double now) const { return static_cast<float>(now - start_); }

  // The displacement `elapsed` seconds after a tap.
  glm::vec2 At(float elapsed) const;
  // Where the hop being watched should have taken the piece by `now`.
  glm::vec2 Expected(double now) const { return origin_ + At(Elapsed(now)); }
  // Changes whenever what At gives may have changed.
  uint64_t Revision() const { return revision_; }

 private:
  void Learn(int bin, glm::vec2 value);
  void FitTail();

  // table_[i] is the displacement at i * kBin; entry 0 is the tap itself.
  std::array<glm::vec2, kBins + 1> table_{};
  int end_ = 0;  // entries 0..end_ are known
  // Free fall past the end of the table, from the last entries.
  glm::vec2 tailVelocity_{0.0f};
  float tailGravity_ = -9.81f;

  uint64_t revision_ = 0;
  bool flying_ = false;
  glm::vec2 origin_{0.0f};
  double start_ = 0.0;
  int lastBin_ = 0;
  glm::vec2 lastValue_{0.0f};
};

}  // namespace plk
