#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class Canvas;

// Makes the shop panel as large as the whole canvas, whatever the screen's shape.
class ShopDimensionsUpdator final : public Component {
 public:
  Handle<Canvas> _cv;  // the scene's first canvas, found at Started
  float width = 0.0f;  // its size in canvas units, recorded at Started
  float height = 0.0f;

  // Once: sizes this object's rectangle to the canvas.
  void Started() override;
};

}  // namespace plk
