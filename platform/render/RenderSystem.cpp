#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cassert>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec2.hpp>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/NodeDispatch.h"
#include "platform/render/NullBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCover.h"
#include "platform/render/Texture.h"

namespace plk {
namespace {

std::unique_ptr<RenderBackend> OrNull(std::unique_ptr<RenderBackend> backend) {
  return backend ? std::move(backend) : std::make_unique<NullBackend>();
}

// Where a point lands on a screen of `half` the size, in pixels from its centre.
glm::vec2 OnScreen(const glm::mat4& viewProjection, const glm::vec4& point, glm::vec2 half) {
  const glm::vec4 clip = viewProjection * point;
  return glm::vec2(clip) / clip.w * half;
}

// Calls `each(batch, pass)` for every quad batch of `list`.
template <typename Each>
void ForEachQuadBatch(const DrawList& list, Each each) {
  for (size_t p = 0; p < list.passes.size(); ++p) {
    const ViewPass& pass = list.passes[p];
    for (uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i)
      if (list.items[i].kind == DrawItem::Kind::Quads)
        each(list.quadBatches[list.items[i].index], p);
  }
}

// Whether two frames draw the same triangles of quads, and the UI's in the same places on screen
// (a canvas that follows a moving camera stays put): they may differ in colours, in where meshes
// and the world's quads stand, and in which meshes are in view.
bool SameLayout(const DrawList& a, const DrawList& b, glm::ivec2 size) {
  if (a.passes.size() != b.passes.size() || a.quadBatches != b.quadBatches ||
      a.vertices.size() != b.vertices.size())
    return false;
  constexpr float kStill = 0.05f;  // pixels: the rounding of a canvas carried by its camera
  const glm::vec2 half = glm::vec2(size) * 0.5f;
  bool same = true;
  ForEachQuadBatch(a, [&](const QuadBatch& q, size_t p) {
    if (!q.overlay) return;
    for (uint32_t v = q.firstVertex; same && v < q.firstVertex + q.vertexCount; ++v) {
      const glm::vec4 now(a.vertices[v].position, 1.0f), before(b.vertices[v].position, 1.0f);
      same = glm::distance(OnScreen(a.passes[p].overlayViewProjection, now, half),
                           OnScreen(b.passes[p].overlayViewProjection, before, half)) <= kStill;
    }
  });
  return same;
}

// The furthest anything of the world moved on screen, in pixels, between two frames of the same
// layout: the largest step of a mesh instance's origin or of the ends of its axes (so turning
// counts too), or of a world quad's corner, each seen through its own frame's camera. A batch of
// meshes that gained or lost instances (one coming into view at an edge) is left out.
float LargestStep(const DrawList& now, const DrawList& before, glm::ivec2 size) {
  static constexpr glm::vec4 kPoints[] = {{0.0f, 0.0f, 0.0f, 1.0f},
                                          {1.0f, 0.0f, 0.0f, 1.0f},
                                          {0.0f, 1.0f, 0.0f, 1.0f},
                                          {0.0f, 0.0f, 1.0f, 1.0f}};
  const glm::vec2 half = glm::vec2(size) * 0.5f;
  float largest = 0.0f;
  for (size_t p = 0; p < now.passes.size(); ++p) {
    const ViewPass& pass = now.passes[p];
    const glm::mat4& viewNow = pass.viewProjection;
    const glm::mat4& viewBefore = before.passes[p].viewProjection;
    for (uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
      if (now.items[i].kind != DrawItem::Kind::Meshes) continue;
      const uint32_t index = now.items[i].index;
      if (index >= before.meshBatches.size()) continue;
      const MeshBatch& b = now.meshBatches[index];
      const MeshBatch& was = before.meshBatches[index];
      if (b.mesh != was.mesh || b.instanceCount != was.instanceCount) continue;
      for (uint32_t k = 0; k < b.instanceCount; ++k) {
        const glm::mat4 a = viewNow * now.instances[b.firstInstance + k].model;
        const glm::mat4 z = viewBefore * before.instances[was.firstInstance + k].model;
        for (const glm::vec4& point : kPoints)
          largest =
              std::max(largest, glm::distance(OnScreen(a, point, half), OnScreen(z, point, half)));
      }
    }
  }
  ForEachQuadBatch(now, [&](const QuadBatch& q, size_t p) {
    if (q.overlay) return;
    for (uint32_t v = q.firstVertex; v < q.firstVertex + q.vertexCount; ++v)
      largest = std::max(
          largest, glm::distance(OnScreen(now.passes[p].viewProjection,
                                          glm::vec4(now.vertices[v].position, 1.0f), half),
                                 OnScreen(before.passes[p].viewProjection,
                                          glm::vec4(before.vertices[v].position, 1.0f), half)));
  });
  return largest;
}

}  // namespace

RenderSystem::RenderSystem(Scene& scene, std::unique_ptr<RenderBackend> backend,
                           glm::ivec2 screenSize)
    : scene_(scene),
      backend_(OrNull(std::move(backend))),
      lightDirection_(glm::normalize(glm::vec3(0.3f, -0.55f, 0.78f))),
      builder_(list_) {
  screen_.SetSize(screenSize);
  screen_.SetCurrentResolution(screenSize);
  cameras_.reserve(8);
  renderers_.reserve(1024);
  drawOrder_.reserve(8);
  volumes_.reserve(8);
  lastVolumes_.reserve(8);
  leftView_.reserve(64);
  dispatch_.reserve(32);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::ReplaceBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = OrNull(std::move(backend));
  // The new one has drawn nothing yet, whatever the last frame showed.
  redrawNext_ = true;
}

RenderSystem& RenderSystem::Install(Scene& scene, std::unique_ptr<RenderBackend> backend,
                                    glm::ivec2 screenSize) {
  return scene.AddSystem(std::make_unique<RenderSystem>(scene, std::move(backend), screenSize));
}

Camera* RenderSystem::MainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : cameras_) {
    if (!c) continue;
    // A tagged camera wins at once, while an untagged one is only remembered: with A untagged and
    // B tagged, registered in that order, the answer is B.
    if (c->Node().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

void RenderSystem::SetLight(const glm::vec3& direction, float ambient) {
  // A zero vector has no direction to normalize.
  assert(glm::length(direction) > 0.0f);
  lightDirection_ = glm::normalize(direction);
  ambient_ = ambient;
}

bool RenderSystem::Capture(RgbImage& out, std::string& error) {
  // A window's back buffer holds nothing once shown, so a frame left undrawn is drawn again.
  if (!redrawn_ && backend_->NeedsGeometry() && drawnSize_.x > 0)
    backend_->Render(drawn_, drawnSize_);
  return backend_->Capture(out, error);
}

void RenderSystem::PaceAt(float framesPerSecond) { pace_ = std::max(pace_, framesPerSecond); }

float RenderSystem::RaisedRate(float needed, float dt) {
  if (needed >= raised_) {
    raised_ = needed;
    raisedFor_ = kRaiseHold;
  } else if ((raisedFor_ -= dt) <= 0.0f) {
    raised_ = needed;
  }
  return raised_;
}

bool RenderSystem::SameAsDrawn(glm::ivec2 size) {
  resources_.clear();
  for (const MeshBatch& b : list_.meshBatches) {
    resources_.push_back(b.mesh->Serial());
    resources_.push_back(b.texture ? b.texture->Serial() : 0);
    resources_.push_back(b.texture ? b.texture->Version() : 0);
  }
  for (const QuadBatch& b : list_.quadBatches) {
    resources_.push_back(b.texture ? b.texture->Serial() : 0);
    resources_.push_back(b.texture ? b.texture->Version() : 0);
  }
  const bool same =
      !redrawNext_ && size == drawnSize_ && resources_ == drawnResources_ && list_ == drawn_;
  // The list drawn last is the frame before's: a frame the same as it was not drawn.
  if (frameRate_ > 0.0f) {
    const float dt = scene_.Clock().UnscaledDeltaTime();
    if (!same && (size != drawnSize_ || !SameLayout(list_, drawn_, size))) {
      frameRate_ = 0.0f;
    } else {
      const float step = same ? 0.0f : LargestStep(list_, drawn_, size);
      const float needed =
          dt > 0.0f ? step / dt / (kLargestStep * static_cast<float>(size.y)) : 0.0f;
      frameRate_ = std::max(frameRate_, RaisedRate(needed, dt));
    }
  }
  if (same) return true;
  // Assignments keep the copies' capacity: a steady run of changing frames allocates nothing.
  drawn_ = list_;
  drawnSize_ = size;
  drawnResources_.swap(resources_);
  redrawNext_ = false;
  return false;
}

bool RenderSystem::CaptureToPng(const std::string& path, std::string& error) {
  RgbImage image;
  // Saving runs only after a successful capture, so `error` comes from the step that failed.
  return Capture(image, error) && SavePng(image, path, error);
}

void RenderSystem::Register(Camera& camera) {
  cameras_.push_back(&camera);
  // Whatever follows cameras is placed at once, so it is in place before any Started hook even
  // when it was enabled before its camera.
  for (RenderOverlay* o : overlays_) o->PlaceOverlays();
}

void RenderSystem::Unregister(Camera& camera) {
  auto it = std::find(cameras_.begin(), cameras_.end(), &camera);
  // The slot is nulled, not erased, because this can be called from inside a loop over the list,
  // and erasing would shift the entries under it.
  if (it != cameras_.end()) *it = nullptr;
  dirty_ = true;
}

void RenderSystem::Register(Renderer& renderer) { renderers_.push_back(&renderer); }

void RenderSystem::Unregister(Renderer& renderer) {
  auto it = std::find(renderers_.begin(), renderers_.end(), &renderer);
  if (it != renderers_.end()) *it = nullptr;
  dirty_ = true;
}

void RenderSystem::AddOverlay(RenderOverlay& overlay) { overlays_.push_back(&overlay); }

// Erases at once, unlike Unregister, so it must not be called from PlaceOverlays or DrawOverlay
// while a loop over overlays_ is running.
void RenderSystem::RemoveOverlay(RenderOverlay& overlay) { std::erase(overlays_, &overlay); }

void RenderSystem::Compact() {
  if (!dirty_) return;
  std::erase(cameras_, nullptr);
  std::erase(renderers_, nullptr);
  dirty_ = false;
}

bool RenderSystem::Sees(const std::vector<Camera::Volume>& volumes, const Bounds& bounds) {
  for (const Camera::Volume& v : volumes)
    if (v.Sees(bounds)) return true;
  return false;
}

// Pairs the bounds of this moment with the view volumes of the last update; a renderer without
// bounds counts as unseen.
bool RenderSystem::SeenAtLastUpdate(const Renderer& renderer) const {
  Bounds bounds;
  return renderer.WorldBounds(bounds) && Sees(volumes_, bounds);
}

void RenderSystem::LateUpdate() {
  Compact();
  for (RenderOverlay* o : overlays_) o->PlaceOverlays();
  const FrameClock& clock = scene_.Clock();
  // Goes by index and rereads the size, because Simulate may register renderers and make the
  // vector reallocate.
  for (size_t i = 0; i < renderers_.size(); ++i)
    if (Renderer* r = renderers_[i]) r->Simulate(clock.DeltaTime(), clock.UnscaledDeltaTime());

  // Headless, only LeftView reads visibility in play; drawing reads every renderer's bounds.
  const bool drawing = backend_->NeedsGeometry();
  const glm::ivec2 size = screen_.Size();
  // Keeps the previous update's volumes for renderers coming out of deferral, and reuses the older
  // vector's storage for the new ones.
  std::swap(volumes_, lastVolumes_);
  volumes_.clear();
  for (const Camera* c : cameras_)
    if (c) volumes_.push_back(c->ViewVolume(size));
  leftView_.clear();
  for (Renderer* r : renderers_) {
    if (!r) continue;
    if (!drawing && !r->Node().ListensLeftView()) {
      // From here visible_ and bounds_ are out of date, and IsVisible works out its answer on
      // request.
      r->deferred_ = true;
      continue;
    }
    r->hasBounds_ = r->WorldBounds(r->bounds_);
    if (r->deferred_) {
      // Newly listened to: leaving is measured from what IsVisible answered until now.
      r->visible_ = r->hasBounds_ && Sees(lastVolumes_, r->bounds_);
      r->deferred_ = false;
    }
    const bool seen = r->hasBounds_ && Sees(volumes_, r->bounds_);
    // Only the change from seen to unseen is queued. Losing its bounds counts as unseen too, so a
    // renderer with nothing left to draw also leaves.
    if (r->visible_ && !seen) leftView_.emplace_back(r);
    r->visible_ = seen;
  }
  // Hooks run after the pass: they may enable, disable or destroy renderers freely.
  for (const Handle<Renderer>& h : leftView_) {
    // An earlier hook may have destroyed or disabled this renderer, so the handle is resolved
    // again just before its turn. Dispatch is per renderer: a node with two that left is
    // dispatched to twice.
    Renderer* r = h.Get();
    if (!r || !r->IsActiveAndEnabled()) continue;
    DispatchToNode(r->Node(), dispatch_, [](Component& c) { c.LeftView(); });
  }
  leftView_.clear();
}

void RenderSystem::BuildPasses(glm::ivec2 size, uint32_t withoutScene) {
  if (drawOrder_.empty()) {
    builder_.BeginPass({.clearColor = {0.0f, 0.0f, 0.0f, 1.0f}});
    builder_.EndScene();
    builder_.EndPass();
  }
  for (size_t p = 0; p < drawOrder_.size(); ++p) {
    const Camera* cam = drawOrder_[p];
    FrameBuilder::PassDesc pass;
    // A shake moves the world's picture, never the camera nor the UI: visibility above and
    // screen points keep the camera's own place.
    const glm::mat4 projection = cam->ProjectionMatrix(size);
    const glm::mat4 view = cam->ViewMatrix();
    pass.overlayViewProjection = projection * view;
    pass.viewProjection =
        projection * glm::translate(glm::mat4(1.0f), -glm::vec3(cam->drawOffset, 0.0f)) * view;
    pass.cameraPosition = cam->Node().Position();
    pass.cameraForward = cam->Node().Forward();
    pass.lightDirection = lightDirection_;
    pass.ambient = ambient_;
    pass.clearColor = glm::clamp(cam->backgroundColor, 0.0f, 1.0f);
    pass.clearColorBuffer = cam->clearColor;
    pass.atmosphere = atmosphere_;
    builder_.BeginPass(pass);
    const Camera::Volume volume = cam->ViewVolume(size);
    if (p >= kPassBits || !(withoutScene & (1u << p)))
      for (const Renderer* r : renderers_)
        if (r && r->hasBounds_ && volume.Sees(r->bounds_)) r->Collect(builder_);
    builder_.EndScene();
    for (RenderOverlay* o : overlays_) o->DrawOverlay(*cam, builder_);
    builder_.EndPass();
  }
}

uint32_t RenderSystem::CoveredPasses() const {
  uint32_t covered = 0;
  for (size_t p = 0; p < list_.passes.size() && p < kPassBits; ++p) {
    const ViewPass& pass = list_.passes[p];
    for (uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
      if (list_.items[i].kind != DrawItem::Kind::Quads) continue;
      const QuadBatch& quads = list_.quadBatches[list_.items[i].index];
      if (!quads.overlay) continue;
      // A rectangle may start at any triangle of the batch.
      for (uint32_t v = quads.firstVertex;
           v + kCoverVertices <= quads.firstVertex + quads.vertexCount; v += 3) {
        const std::optional<glm::vec4> cover = ScreenCover(list_, quads, v, pass);
        if (cover && cover->a >= 1.0f) covered |= 1u << p;
      }
    }
  }
  return covered;
}

void RenderSystem::Draw() {
  Compact();
  frameRate_ = pace_;
  pace_ = 0.0f;
  const glm::ivec2 size = screen_.Size();
  list_.Clear();
  if (!backend_->NeedsGeometry()) {
    backend_->Render(list_, size);
    redrawn_ = true;
    return;
  }
  drawOrder_.clear();
  for (Camera* c : cameras_)
    if (c) drawOrder_.push_back(c);
  std::sort(drawOrder_.begin(), drawOrder_.end(),
            [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  BuildPasses(size, 0);
  // A pass whose overlay covers its whole view with an opaque panel (the shop) shows nothing of
  // the world under it: built again without it, the world moving there changes nothing drawn.
  if (const uint32_t covered = CoveredPasses(); covered != 0) {
    list_.Clear();
    BuildPasses(size, covered);
  }
  redrawn_ = !SameAsDrawn(size);
  if (redrawn_) backend_->Render(list_, size);
}

}  // namespace plk
