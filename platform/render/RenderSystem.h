#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/SceneSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RgbImage.h"
#include "platform/render/Screen.h"

namespace plk {

class Camera;
class Component;
class Renderer;
class Scene;

// Drawn over a camera's scene content (the UI). Registered with RenderSystem::AddOverlay.
class RenderOverlay {
 public:
  // Step 5, before visibility, and whenever a camera is enabled: place whatever follows cameras.
  virtual void PlaceOverlays() {}
  // Step 6, after the scene content of `camera`'s pass.
  virtual void DrawOverlay(const Camera& camera, FrameBuilder& frame) = 0;

 protected:
  ~RenderOverlay() = default;
};

// The scene's cameras and renderers. In step 5 (LateUpdate) it simulates particles, decides which
// renderers some camera sees and sends LeftView to the node of each renderer that was seen at the
// last update and is not now. In step 6 (Draw) it hands the frame to its back end; the null back
// end draws nothing. What anyone observes of step 5 is the same with every back end, but without
// drawing only renderers on a node that listens for LeftView are tested there: the others answer
// IsVisible when asked.
// Install it before building the scene: components find it when they are enabled.
class RenderSystem final : public SceneSystem {
 public:
  RenderSystem(Scene& scene, std::unique_ptr<RenderBackend> backend,
               glm::ivec2 screenSize = Screen::kDefaultSize);
  ~RenderSystem() override;

  // Adds a render system to `scene`; a null back end when `backend` is null.
  static RenderSystem& Install(Scene& scene, std::unique_ptr<RenderBackend> backend = nullptr,
                               glm::ivec2 screenSize = Screen::kDefaultSize);

  Screen& GetScreen() { return screen_; }
  const Screen& GetScreen() const { return screen_; }
  RenderBackend& Backend() const { return *backend_; }
  // Draws with `backend` from the next frame on (the null back end when null); the one before is
  // destroyed. A browser's lost drawing context comes back empty, and a new back end uploads every
  // mesh and texture again from the scene.
  void ReplaceBackend(std::unique_ptr<RenderBackend> backend);

  // The first active camera tagged "MainCamera", else the first active camera, else null.
  Camera* MainCamera() const;

  // The one directional light: the way it travels, and the share of colour kept in the shade.
  void SetLight(const glm::vec3& direction, float ambient);
  // Sky, fog, ground and shadows of every camera's drawing.
  void SetAtmosphere(const Atmosphere& atmosphere) { atmosphere_ = atmosphere; }
  const Atmosphere& GetAtmosphere() const { return atmosphere_; }

  // The frame drawn last, top row first; false with a one-line reason (always, headless).
  bool Capture(RgbImage& out, std::string& error);
  // Whether the last Draw handed its frame to the back end. A frame that would draw exactly what
  // the one before drew (the same size, items, meshes and textures) is not drawn again: whatever
  // shows it (a window) keeps showing the one before.
  bool Redrawn() const { return redrawn_; }
  // The next frame is drawn whatever it shows (a window that lost what it showed).
  void RedrawNext() { redrawNext_ = true; }
  // Frame pacing. During a frame, what knows the motion on screen may say that it looks smooth at
  // `framesPerSecond` (the highest asked in a frame holds). After the frame's Draw, FrameRate() is
  // that rate, raised so that nothing of the world (meshes, sprites, particles) moves further than
  // kLargestStep of the screen's height from one frame to the next at it, or 0 for the display's
  // full rate: when nothing asked, or when the frame's layout differs from the frame before's (the
  // UI moved on screen, something appeared or went: a panel that slides, opens or closes). Colours
  // changing keep the rate.
  void PaceAt(float framesPerSecond);
  // 4 %: what the fastest wall leg of the menu (0.3 heights in half a second, easing out) moves a
  // frame at its start at 30 frames a second, half the display's rate: the fastest legs are drawn
  // at 30, slower motion at the rate asked for.
  static constexpr float kLargestStep = 0.04f;
  // A raised rate is kept this long after the motion slows: a wall that eases to the end of a
  // fast leg starts the next one at full speed, within a second when its legs are fast.
  static constexpr float kRaiseHold = 1.0f;
  float FrameRate() const { return frameRate_; }
  bool CaptureToPng(const std::string& path, std::string& error);

  // Registration, by the components' Enabled / Disabled and by overlays.
  void Register(Camera& camera);
  void Unregister(Camera& camera);
  void Register(Renderer& renderer);
  void Unregister(Renderer& renderer);
  void AddOverlay(RenderOverlay& overlay);
  void RemoveOverlay(RenderOverlay& overlay);

  // Whether the view volumes of the last visibility update see where `renderer` reaches now.
  bool SeenAtLastUpdate(const Renderer& renderer) const;

  void LateUpdate() override;
  void Draw() override;

 private:
  void Compact();
  // The frame's passes in drawOrder_, those whose bit is set in `withoutScene` with their overlays
  // only.
  void BuildPasses(glm::ivec2 size, uint32_t withoutScene);
  // The passes (a bit each) whose overlay holds an opaque cover over the whole view.
  uint32_t CoveredPasses() const;
  static constexpr size_t kPassBits = 32;
  static bool Sees(const std::vector<Camera::Volume>& volumes, const Bounds& bounds);

  Scene& scene_;
  std::unique_ptr<RenderBackend> backend_;
  Screen screen_;
  glm::vec3 lightDirection_;
  float ambient_ = 0.45f;
  Atmosphere atmosphere_;
  std::vector<Camera*> cameras_;  // null where unregistered until the next compaction
  std::vector<Renderer*> renderers_;
  std::vector<RenderOverlay*> overlays_;
  bool dirty_ = false;
  std::vector<Camera*> drawOrder_;
  std::vector<Camera::Volume> volumes_;      // of the active cameras, for this frame's tests
  std::vector<Camera::Volume> lastVolumes_;  // of the update before, for renderers it left out
  std::vector<Handle<Renderer>> leftView_;
  std::vector<Handle<Component>> dispatch_;
  // Whether `list_` at `size` draws what the frame drawn last did; keeps it otherwise.
  bool SameAsDrawn(glm::ivec2 size);

  DrawList list_;
  FrameBuilder builder_;
  // The frame drawn last: its list and size, and the serial and version of every mesh and texture
  // it named, in order (a texture painted anew, or a new one at a freed one's address, differs).
  DrawList drawn_;
  glm::ivec2 drawnSize_{0, 0};
  std::vector<uint64_t> drawnResources_, resources_;
  bool redrawn_ = false;
  bool redrawNext_ = true;
  // The rate for meshes that move `needed` fast now, held for kRaiseHold after a faster one.
  float RaisedRate(float needed, float dt);
  float pace_ = 0.0f;  // asked for during this frame; 0 when nothing asked
  float frameRate_ = 0.0f;
  float raised_ = 0.0f;     // the rate the meshes' motion last raised it to
  float raisedFor_ = 0.0f;  // seconds it is still held
};

}  // namespace plk
