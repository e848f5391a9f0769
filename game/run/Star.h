#pragma once
#include <memory>

#include "platform/engine/Component.h"

namespace plk {

struct Sprite;

// One star of the rate prompt: a press fills it and the stars before it; hidden with the prompt,
// it empties again.
class Star final : public Component {
 public:
  enum class StarNumber { Star1 = 0, Star2 = 1, Star3 = 2, Star4 = 3, Star5 = 4 };

  std::shared_ptr<const Sprite> filledSprite;  // the filled look this star gives the stars up to it
  std::shared_ptr<const Sprite> initSprite;    // the empty look, taken from its image at Started
  StarNumber starNumber = StarNumber::Star1;   // which star this is

  // Before its first frame: remembers the empty look.
  void Started() override;
  // A press fills the stars up to this one.
  void PointerDown(const PointerEvent& event) override;
  // Hidden with the prompt: the empty look comes back.
  void Disabled() override;

  // Fills the first `noOfStarsToFill` stars of the prompt; filling never empties one.
  void FillStar(int noOfStarsToFill);
};

}  // namespace plk
