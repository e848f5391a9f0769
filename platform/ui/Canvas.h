#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneMemory.h"

namespace plk {

class Camera;
class UiAnchor;

// The root of a UI tree, bound to a camera: in step 5 of every frame, and when it or a camera is
// enabled, its node
// is put in that camera's view plane, turned like the camera and scaled so one canvas unit is
// ScaleFactor screen pixels. UI nodes therefore have true world positions: a screen point mapped
// through the camera and a UI node moved to it agree. The scale follows the screen from a
// reference resolution, blending the width and height ratios (in log space) by
// matchWidthOrHeight, or, with fitInside, taking the smaller of the two so the whole reference
// screen fits in any shape and anchored nodes spread to the edges beyond it.
class Canvas final : public Component {
 public:
  glm::vec2 referenceResolution{1080.0f, 2340.0f};
  float matchWidthOrHeight = 0.5f;  // 0 keeps the width in canvas units, 1 the height
  bool fitInside = false;           // scale by the smaller ratio; matchWidthOrHeight is unused
  float planeDistance = 10.0f;      // from the camera, along its view
  int sortingOrder = 0;             // canvases draw in increasing order; presses try the top first
  Handle<Camera> camera;            // null: the main camera

  Camera* GetCamera() const;
  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The screen's size in canvas units.
  glm::vec2 Size() const;
  // Follows the camera now (the UI system asks every frame), and re-applies the anchors below it
  // when its size in canvas units has changed. Returns at once while nothing it reads has changed
  // since it last placed: the camera, either node's transform, the screen and its own settings.
  void Place();
  // The same with the main camera and the screen's size already looked up, as the UI system
  // does once for all its canvases.
  void Place(Camera* mainCamera, glm::ivec2 screen);

  // While active it is drawn and pressed through the UI system; enabling places it at once.
  void Enabled() override;
  void Disabled() override;

 private:
  // Everything a placement is made from; equal inputs make an equal placement.
  struct Placement {
    const Camera* camera = nullptr;
    uint64_t cameraStamp = 0;  // the camera node's transform stamp
    uint64_t ownStamp = 0;     // this node's, as the placement left it
    glm::ivec2 screen{0, 0};
    float orthographicSize = 0.0f;
    glm::vec2 referenceResolution{0.0f, 0.0f};
    float matchWidthOrHeight = 0.0f;
    float planeDistance = 0.0f;
    bool fitInside = false;
    bool operator==(const Placement&) const = default;
  };

  glm::ivec2 ScreenSize() const;
  float ScaleFactor(glm::ivec2 screen) const;
  void ApplyAnchors(glm::vec2 size);

  glm::vec2 anchoredSize_{0.0f, 0.0f};  // the size the anchors were last applied for
  SceneVector<UiAnchor*> anchors_;      // scratch for applying them
  Placement placed_;                    // what the last placement was made from
  float placedScale_ = 1.0f;            // the ScaleFactor it used
};

}  // namespace plk
