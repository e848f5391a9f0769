#pragma once
#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"

namespace plk {

class FrameBuilder;

// Base of everything drawn in the world (meshes, sprites, particles). While active it is known to
// the scene's RenderSystem, which decides each frame whether any camera sees it and sends
// LeftView to its node's components when it stops being seen. Derived classes that override
// Enabled or Disabled call these first.
class Renderer : public Component {
 public:
  int sortingOrder = 0;  // among blended things: lower draws first

  // Seen by a camera at the last visibility update (step 5); false until then and while inactive.
  // Where nothing needed the answer then (headless, no LeftView on its node) it is worked out now
  // from that update's view volumes and where this renderer reaches now.
  bool IsVisible() const;
  // The world box of what would be drawn now; false when nothing would be.
  virtual bool WorldBounds(Bounds& out) const = 0;

  // While active it is known to the render system; disabling it forgets its visibility (no
  // LeftView).
  void Enabled() override;
  void Disabled() override;

 protected:
  friend class RenderSystem;
  // Adds this frame's draws to the current pass (called only when some camera sees it).
  virtual void Collect(FrameBuilder& frame) const = 0;
  // Called once per frame before visibility, with the scaled and unscaled frame times.
  virtual void Simulate(float /*dt*/, float /*unscaledDt*/) {}

 private:
  bool visible_ = false;
  bool deferred_ = false;  // the last update left it out: visible_ and bounds_ are not kept
  bool hasBounds_ = false;
  Bounds bounds_;  // as of the last visibility update
};

}  // namespace plk
