#include "platform/ui/RowLayout.h"

#include "platform/ui/UiAnchor.h"

namespace plk {

unsigned RowLayout::ShownMask() const {
  unsigned mask = 0;
  for (size_t i = 0; i < members.size(); ++i)
    if (const SceneNode* member = members[i].Get(); member && member->ActiveSelf()) mask |= 1u << i;
  return mask;
}

void RowLayout::EveryFrame() {
  if (ShownMask() != laidOut_) Apply();
}

void RowLayout::Apply() {
  laidOut_ = ShownMask();
  int shown = 0;
  for (size_t i = 0; i < members.size(); ++i) shown += (laidOut_ >> i) & 1u;
  int slot = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    if (!((laidOut_ >> i) & 1u)) continue;
    UiAnchor* anchor = members[i]->GetComponent<UiAnchor>();
    // The fraction of the way from the first member's place to the last one's; a lone member
    // stands in the middle.
    const float f = shown > 1 ? static_cast<float>(slot) / static_cast<float>(shown - 1) : 0.5f;
    ++slot;
    if (!anchor) continue;
    // x = margin + f * (width - 2 * margin), as an anchor on the canvas and an offset from it.
    anchor->anchor.x = f;
    anchor->offset.x = margin * (1.0f - 2.0f * f);
    anchor->ApplyNow();
  }
}

}  // namespace plk
