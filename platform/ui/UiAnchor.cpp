#include "platform/ui/UiAnchor.h"

#include "platform/engine/SceneNode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiElement.h"

namespace plk {
namespace {

// A fill reaches this far past the top and bottom edges, so no seam shows there; its sides are
// exact, so a panel waiting beside the screen does not show its edge.
constexpr float kFillMargin = 40.0f;

}  // namespace

void UiAnchor::Apply(glm::vec2 canvasSize) {
  SceneNode& node = Node();
  const glm::vec2 at = (anchor - parentAnchor) * canvasSize + offset;
  node.SetLocalPosition({at, node.LocalPosition().z});
  if (!fill) return;
  if (UiElement* element = node.GetComponent<UiElement>())
    element->size = canvasSize + glm::vec2(0.0f, 2.0f * kFillMargin);
}

void UiAnchor::ApplyNow() {
  if (const Canvas* canvas = Node().GetComponentInParent<Canvas>()) Apply(canvas->Size());
}

}  // namespace plk
