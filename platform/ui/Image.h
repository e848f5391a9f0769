#pragma once
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/engine/ColorTarget.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiElement.h"

namespace plk {

// A sprite (or plain colour) filling the element's rectangle. Sliced images keep the sprite's
// borders unstretched; filled images show only `fillAmount` of the rectangle. Its tweenable
// colour tints the sprite.
class Image final : public UiElement, public ColorTarget {
 public:
  enum class Type : uint8_t { Simple, Sliced, Filled };
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
  // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left (the edge's middle).
  using FillOrigin = int;

  std::shared_ptr<const Sprite> sprite;  // null: plain colour
  glm::vec4 color{1.0f};
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = 0;
  float fillAmount = 1.0f;  // 0..1, used when type is Filled
  bool fillClockwise = true;

  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& rgba) override { color = rgba; }

  const Texture* BuildLocal(std::vector<QuadVertex>& out, float pixelsPerUnit) override;

 private:
  void BuildFilled(std::vector<QuadVertex>& out, glm::vec2 uvMin, glm::vec2 uvMax) const;
  void BuildSliced(std::vector<QuadVertex>& out) const;
};

}  // namespace plk
