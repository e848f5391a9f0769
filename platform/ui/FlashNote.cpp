/*
 * Fades a plate and its text in and out side by side, as two tween sequences of equal timing;
 * Started has to run before Show, because it reads the alpha the plate fades back to before Show
 * sets it to zero.
 */
#include "platform/ui/FlashNote.h"

#include "platform/engine/SceneNode.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace plk {

void FlashNote::Started() {
  if (Image* p = plate.Get()) plateAlpha_ = p->color.a;
  if (TextLabel* t = text.Get()) t->Reserve(longestText);
  Node().SetActive(false);
}

void FlashNote::Show(std::string_view message) {
  Image* p = plate.Get();
  TextLabel* t = text.Get();
  if (!p || !t) return;
  // Both old sequences stop first, or they would write the same alphas as the new ones.
  Tweens().Kill(plateFade_);
  Tweens().Kill(textFade_);
  t->SetText(message);
  p->color.a = 0.0f;
  t->color.a = 0.0f;
  Node().SetActive(true);
  plateFade_ = Tweens()
                   .Sequence()
                   .Fade(*p, plateAlpha_, {.duration = fadeIn})
                   .Interval(hold)
                   .Fade(*p, 0.0f, {.duration = fadeOut})
                   .Play();
  Handle<SceneNode> node = &Node();
  textFade_ = Tweens()
                  .Sequence()
                  .Fade(*t, 1.0f, {.duration = fadeIn})
                  .Interval(hold)
                  .Fade(*t, 0.0f, {.duration = fadeOut})
                  .Play([node] { SetActive(node, false); });
}

}  // namespace plk
