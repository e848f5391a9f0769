#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/SceneSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"

namespace plk {

class Button;
class Canvas;
class Component;
class Scene;
class SceneNode;
class UiElement;

// The scene's canvases: places them with their cameras (step 5, before visibility), draws them
// over their camera's scene (step 6), and answers presses. A press goes to the topmost active
// raycast-target element under the point: PointerDown on every active component of that
// element's node, then a click on the nearest Button at or above it if it is pressable.
// Install it after the RenderSystem.
class UiSystem final : public SceneSystem, public RenderOverlay {
 public:
  explicit UiSystem(Scene& scene);
  ~UiSystem() override;
  static UiSystem& Install(Scene& scene);

  struct PressResult {
    bool onElement = false;  // the press landed on an active raycast target
    bool clicked = false;    // ... and clicked a pressable button
  };

  // The topmost active raycast-target element under the screen point, or null.
  UiElement* HitTest(glm::vec2 screen) const;
  PressResult Press(glm::vec2 screen);
  // What a press on `button` does: PointerDown on its node, then the click.
  void PressButton(Button& button, glm::vec2 screen);

  // Every pressable button in scene order; with `includeInactive`, every button at all.
  void Controls(std::vector<Button*>& out, bool includeInactive = false) const;
  // The first pressable button with this node name, else the first with it at all, else null.
  Button* FindControl(std::string_view name) const;

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

  void PlaceOverlays() override;
  void DrawOverlay(const Camera& camera, FrameBuilder& frame) override;

 private:
  void SortCanvases() const;
  UiElement* HitNode(SceneNode& node, glm::vec2 screen, const Camera& camera,
                     glm::ivec2 size) const;
  void DrawNode(SceneNode& node, float pixelsPerUnit, const glm::mat4& viewProjection,
                FrameBuilder& frame);
  glm::ivec2 ScreenSize() const;

  Scene& scene_;
  std::vector<Canvas*> canvases_;         // registration order
  mutable std::vector<Canvas*> ordered_;  // roots only, by sorting order
  std::vector<QuadVertex> scratch_;
  std::vector<Handle<Component>> dispatch_;
};

}  // namespace plk
