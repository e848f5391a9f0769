#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class Camera;

// Keeps a view wider than a phone's filled with course: on a node between the camera rig and the
// main camera (whose own place the catch-up moves), it moves right within the rig by however much
// the main camera's view's half width exceeds `portraitHalfWidth`,
// so the view's left edge stays where the widest unmoved view has it and the extra width shows
// more of the course ahead. Narrower views keep the camera where the rig puts it.
class CameraFraming final : public Component {
 public:
  float portraitHalfWidth = 0.0f;  // world units: the widest view that is not moved
  Handle<Camera> camera;           // the camera framed

  // Places the camera for the present screen (done every frame; an unchanged place is kept).
  void Frame();

  void EveryFrame() override { Frame(); }
};

}  // namespace plk
