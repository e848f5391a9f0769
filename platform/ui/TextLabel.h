#pragma once
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ColorTarget.h"
#include "platform/engine/SceneMemory.h"
#include "platform/ui/FontStyle.h"
#include "platform/ui/UiElement.h"

namespace plk {

class Texture;

// Text drawn in the game's fonts (FontCache) within the element's rectangle, never smaller than
// kMinPixelSize: on a screen so small that the canvas would set it smaller, it is set at that
// size and may reach past its rectangle, which the layout leaves room for. The glyphs are
// rendered into the label's own texture only when the text, the font size, the style, the wrap
// width or the screen scale changes; colour and alpha tint it without a re-render. Not a raycast
// target by default.
class TextLabel final : public UiElement, public ColorTarget {
 public:
  enum class HAlign : uint8_t { Left, Center, Right };
  enum class VAlign : uint8_t { Top, Middle, Bottom };

  TextLabel() { raycastTarget = false; }

  // The smallest text a player can read on a phone held at arm's length.
  static constexpr int kMinPixelSize = 12;

  float fontSize = 48.0f;  // canvas units (pixels at the reference resolution)
  glm::vec4 color{1.0f};
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  FontStyle style = FontStyle::Regular;
  bool wrap = false;  // break lines at the rectangle's width (newlines always break)

  std::string_view Text() const { return text_; }
  // Copies only when the text differs, so setting the same text every frame costs nothing.
  void SetText(std::string_view text);
  // Room for `length` characters, so a text up to that long is set and drawn without growing.
  void Reserve(size_t length);

  // The font's size in pixels on a canvas of `pixelsPerUnit` screen pixels per unit.
  int PixelSize(float pixelsPerUnit) const;

  // The text's size in canvas units as it is drawn at `pixelsPerUnit` (rendered now when it was
  // not yet); zero when there is nothing to draw.
  glm::vec2 TextExtent(float pixelsPerUnit);

  // Texture re-renders so far.
  int RenderCount() const { return renderCount_; }

  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& rgba) override { color = rgba; }

  const Texture* BuildLocal(std::vector<QuadVertex>& out, float pixelsPerUnit) override;

 private:
  // Re-renders when the look changed; false when there is nothing to draw.
  bool Rasterise(float pixelsPerUnit);

  SceneString text_;  // in the scene's memory, which the next load's labels reuse
  std::shared_ptr<Texture> texture_;
  // What the texture shows.
  SceneString shownText_;
  int shownPixelSize_ = 0;
  int shownWrap_ = 0;
  FontStyle shownStyle_ = FontStyle::Regular;
  HAlign shownAlign_ = HAlign::Center;
  bool hasTexture_ = false;
  int renderCount_ = 0;
};

}  // namespace plk
