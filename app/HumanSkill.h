#pragma once
#include <cstdint>
#include <random>

namespace plk {

// What sets a person's play apart from the perfect bot's: a person acts a reaction time after
// deciding (about a quarter of a second, a little different each time), so a tap meant for a
// moment must be decided that long before it, on what was seen then; and the finger lands a little
// early or late of the moment meant. Drawn from its own seeded source, so the game's random course
// is the same whoever plays it.
class HumanSkill {
 public:
  explicit HumanSkill(uint64_t seed) : random_(seed) {}

  // Seconds from deciding to the finger coming down, drawn for each decision.
  double Reaction();
  // Seconds the tap lands off the moment meant (negative: early).
  double Spread();

 private:
  std::mt19937_64 random_;
};

}  // namespace plk
