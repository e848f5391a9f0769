/*
 * Reads the size of the first canvas found once, at Started, and gives it to the rectangle;
 * without a canvas or rectangle nothing is resized.
 */
#include "game/menus/ShopDimensionsUpdator.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiElement.h"

namespace plk {

void ShopDimensionsUpdator::Started() {
  Canvas* canvas = GetScene().FindObjectOfType<Canvas>();
  _cv = canvas;
  UiElement* rect = Node().GetComponent<UiElement>();
  if (!canvas || !rect) return;
  const glm::vec2 size = canvas->Size();
  width = size.x;
  height = size.y;
  rect->size = {width, height};
}

}  // namespace plk
