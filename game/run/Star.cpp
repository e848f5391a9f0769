/*
 * Swaps star images between the empty look saved at the start and the filled one; a press reaches
 * the other stars through the scene's StarParent.
 */
#include "game/run/Star.h"

#include "game/run/StarParent.h"
#include "platform/engine/SceneNode.h"
#include "platform/ui/Image.h"

namespace plk {

void Star::Started() {
  if (const Image* image = Node().GetComponent<Image>()) initSprite = image->sprite;
}

// The enum counts from zero: Star3 is 2, so it fills 3 stars, indices 0 to 2.
void Star::PointerDown(const PointerEvent&) { FillStar(static_cast<int>(starNumber) + 1); }

void Star::Disabled() {
  Image* image = Node().GetComponent<Image>();
  if (image && initSprite) image->sprite = initSprite;
}

void Star::FillStar(int noOfStarsToFill) {
  const StarParent* parent = StarParent::Instance(GetScene());
  if (!parent) return;
  for (int i = 0; i < noOfStarsToFill && i < static_cast<int>(parent->stars.size()); ++i) {
    SceneNode* star = parent->stars[static_cast<size_t>(i)].Get();
    Image* image = star ? star->GetComponent<Image>() : nullptr;
    // One missing image ends the whole fill, leaving the later stars as they were.
    if (!image || !filledSprite) return;
    image->sprite = filledSprite;
  }
}

}  // namespace plk
