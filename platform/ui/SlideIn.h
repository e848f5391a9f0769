#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Tween.h"

namespace plk {

// Brings its node in from below each time it shows: the node waits `from` canvas units under its
// resting place for `delay` seconds, then slides up to it in `duration`. What the panel covers
// stays in view for a moment first. It moves the node's position alone, so a scale pulse on the
// node or its parents runs on undisturbed.
class Image;

class SlideIn final : public Component {
 public:
  float from = 1700.0f;  // under the bottom edge for a panel resting at the screen's centre
  float delay = 0.15f;
  float duration = 0.45f;
  // A modal's dimmed backdrop, if any: it fades in from clear over the whole entrance, so the
  // course darkens gradually instead of at once.
  Handle<Image> backdrop;

  // Shown: takes the node's place as its resting place and starts the slide from below, unless
  // only a parent had hidden it (the game's interface, hidden while a share picture is taken).
  void Enabled() override;
  // Hidden itself: back to rest at once, so the next showing starts from the same place.
  void Disabled() override;

 private:
  glm::vec3 rest_{0.0f};         // where the node rests: it is always there while hidden
  bool hiddenItself_ = true;     // the last hiding was the node's own, not a parent's
  float backdropAlpha_ = -1.0f;  // the backdrop's own alpha, taken at the first showing
  TweenHandle slide_, fade_;
};

}  // namespace plk
