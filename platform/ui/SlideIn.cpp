/*
 * Starts the slide and the backdrop's fade when the node shows; on the node's own hiding, kills
 * both tweens and puts position and alpha back.
 */
#include "platform/ui/SlideIn.h"

#include "platform/engine/SceneNode.h"
#include "platform/ui/Image.h"

namespace plk {

void SlideIn::Enabled() {
  if (!hiddenItself_) return;
  Tweens().Kill(slide_);
  rest_ = Node().LocalPosition();
  Node().SetLocalPosition(rest_ - glm::vec3(0.0f, from, 0.0f));
  slide_ = Tweens().LocalMove(Node(), rest_, {.duration = duration, .delay = delay});
  if (Image* dim = backdrop.Get()) {
    if (backdropAlpha_ < 0.0f) backdropAlpha_ = dim->color.a;
    Tweens().Kill(fade_);
    dim->color.a = 0.0f;
    fade_ = Tweens().Fade(*dim, backdropAlpha_, {.duration = delay + duration});
  }
}

void SlideIn::Disabled() {
  // Still active itself means a parent did the hiding: the tweens are left alone and the next
  // Enabled does nothing.
  hiddenItself_ = !Node().ActiveSelf();
  if (!hiddenItself_) return;
  Tweens().Kill(slide_);
  Tweens().Kill(fade_);
  Node().SetLocalPosition(rest_);
  if (Image* dim = backdrop.Get(); dim && backdropAlpha_ >= 0.0f) dim->color.a = backdropAlpha_;
}

}  // namespace plk
