#pragma once
#include <cstddef>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Tween.h"

namespace plk {

class Image;
class TextLabel;

// A short note on its own plate that says what an action did: it fades in, holds, fades out and
// hides. Showing it again while it shows starts it over with the new text.
class FlashNote final : public Component {
 public:
  Handle<Image> plate;  // on the note's own node
  Handle<TextLabel> text;
  float fadeIn = 0.15f;
  float hold = 1.6f;
  float fadeOut = 0.4f;
  // Characters the text holds without growing, made room for at Started, so a note shown in play
  // takes no memory (a longer one still shows).
  size_t longestText = 40;

  // Before the first frame: takes the plate's resting alpha, makes the text's room and hides the
  // note.
  void Started() override;
  void Show(std::string_view message);

 private:
  float plateAlpha_ = 1.0f;
  TweenHandle plateFade_, textFade_;
};

}  // namespace plk
