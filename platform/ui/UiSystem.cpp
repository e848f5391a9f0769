/*
 * Orders the scene's outermost canvases, draws their element trees and routes presses into them.
 * The list of roots is rebuilt by SortCanvases at the start of each placing, drawing and hit test,
 * so changes to sorting order or parentage take effect at the next one. Drawing walks a tree front
 * to back in list order and hit testing walks it in exact reverse, so the element found is the one
 * drawn last; the two walks must change together. Button lookups go through the whole scene
 * instead, canvases or not.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <span>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/NodeDispatch.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiElement.h"

namespace plk {
namespace {

// Depth-first over every node, active or not.
template <class Fn>
void VisitAll(SceneNode& node, Fn& fn) {
  // Visiting a node before its children is what gives Controls and FindControl their scene order.
  fn(node);
  for (SceneNode* child : node.Children()) VisitAll(*child, fn);
}

// The search starts at the parent so that a canvas does not find itself. A nested canvas is left
// out of the roots because it is reached through its outer canvas's tree; listing it too would
// draw it twice.
bool IsNested(const Canvas& c) {
  const SceneNode* parent = c.Node().Parent();
  return parent && parent->GetComponentInParent<Canvas>();
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
  canvases_.reserve(16);
  ordered_.reserve(16);
  scratch_.reserve(512);
  dispatch_.reserve(32);
  // The overlay is added only here, so a RenderSystem installed later would never call this
  // system.
  if (RenderSystem* rs = scene.GetSystem<RenderSystem>()) rs->AddOverlay(*this);
}

UiSystem::~UiSystem() {
  // While the scene tears down its systems it no longer lists them, so this finds nothing then.
  if (RenderSystem* rs = scene_.GetSystem<RenderSystem>()) rs->RemoveOverlay(*this);
}

UiSystem& UiSystem::Install(Scene& scene) {
  return scene.AddSystem(std::make_unique<UiSystem>(scene));
}

glm::ivec2 UiSystem::ScreenSize() const {
  if (RenderSystem* rs = scene_.GetSystem<RenderSystem>()) return rs->GetScreen().Size();
  return Screen::kDefaultSize;
}

void UiSystem::Register(Canvas& canvas) { canvases_.push_back(&canvas); }

// ordered_ may hold the erased pointer until the next SortCanvases, so nothing may walk that list
// without sorting first.
void UiSystem::Unregister(Canvas& canvas) { std::erase(canvases_, &canvas); }

// Only a strictly greater order swaps, so equal canvases keep registration order: A(5), B(0), C(5)
// becomes B, A, C.
void UiSystem::SortCanvases() const {
  ordered_.clear();
  for (Canvas* c : canvases_)
    if (!IsNested(*c)) ordered_.push_back(c);
  // Insertion sort: stable, allocation-free, and the list is short.
  for (size_t i = 1; i < ordered_.size(); ++i)
    for (size_t j = i; j > 0 && ordered_[j - 1]->sortingOrder > ordered_[j]->sortingOrder; --j)
      std::swap(ordered_[j - 1], ordered_[j]);
}

void UiSystem::PlaceOverlays() {
  SortCanvases();
  Camera* main = Camera::Main(scene_);
  const glm::ivec2 screen = ScreenSize();
  for (Canvas* c : ordered_) c->Place(main, screen);
}

UiElement* UiSystem::HitNode(SceneNode& node, glm::vec2 screen, const Camera& camera,
                             glm::ivec2 size) const {
  // An inactive node hides its whole subtree from presses, as it does from drawing.
  if (!node.ActiveInScene()) return nullptr;
  const auto& children = node.Children();
  for (size_t i = children.size(); i-- > 0;)
    if (UiElement* e = HitNode(*children[i], screen, camera, size)) return e;
  // The node's own elements are tried after its children, since the children are drawn over them.
  // A child is tested even where it reaches outside its parent's rectangle.
  const auto& comps = node.Components();
  for (size_t i = comps.size(); i-- > 0;) {
    auto* e = dynamic_cast<UiElement*>(comps[i].get());
    if (e && e->IsActiveAndEnabled() && e->raycastTarget &&
        e->ContainsScreenPoint(screen, camera, size))
      return e;
  }
  return nullptr;
}

UiElement* UiSystem::HitTest(glm::vec2 screen) const {
  SortCanvases();
  const glm::ivec2 size = ScreenSize();
  for (size_t i = ordered_.size(); i-- > 0;) {
    Canvas* c = ordered_[i];
    const Camera* cam = c->GetCamera();
    if (!cam) continue;
    if (UiElement* e = HitNode(c->Node(), screen, *cam, size)) return e;
  }
  return nullptr;
}

UiSystem::PressResult UiSystem::Press(glm::vec2 screen) {
  UiElement* hit = HitTest(screen);
  if (!hit) return {};
  PressResult result{.onElement = true};
  // A PointerDown handler may destroy the node, so it is held by a handle and checked again before
  // the button lookup. The press still counts as on an element if the node is gone.
  Handle<SceneNode> node(&hit->Node());
  const PointerEvent ev{.screenPosition = screen};
  DispatchToNode(*node, dispatch_, [&ev](Component& c) { c.PointerDown(ev); });
  if (!node) return result;
  // Pressability is read after the handlers have run, so a handler that disables the button also
  // stops its click.
  if (Button* b = node->GetComponentInParent<Button>(); b && b->IsPressable()) {
    b->Press();
    result.clicked = true;
  }
  return result;
}

void UiSystem::PressButton(Button& button, glm::vec2 screen) {
  Handle<Button> b(&button);
  const PointerEvent ev{.screenPosition = screen};
  DispatchToNode(button.Node(), dispatch_, [&ev](Component& c) { c.PointerDown(ev); });
  if (b && b->IsPressable()) b->Press();
}

void UiSystem::Controls(std::vector<Button*>& out, bool includeInactive) const {
  auto collect = [&out, includeInactive](SceneNode& n) {
    for (const auto& c : n.Components())
      if (auto* b = dynamic_cast<Button*>(c.get()); b && (includeInactive || b->IsPressable()))
        out.push_back(b);
  };
  for (SceneNode* root : scene_.Roots()) VisitAll(*root, collect);
}

Button* UiSystem::FindControl(std::string_view name) const {
  Button* pressable = nullptr;
  Button* any = nullptr;
  // The walk cannot be cut short, so once a pressable match is found the remaining visits return
  // at once. With a disabled "Play" followed by a pressable "Play", the second is returned; with
  // both disabled, the first.
  auto find = [&](SceneNode& n) {
    if (pressable || n.Name() != name) return;
    for (const auto& c : n.Components())
      if (auto* b = dynamic_cast<Button*>(c.get())) {
        if (!any) any = b;
        if (b->IsPressable()) {
          pressable = b;
          return;
        }
      }
  };
  for (SceneNode* root : scene_.Roots()) VisitAll(*root, find);
  return pressable ? pressable : any;
}

namespace {

// Whether every vertex lies beyond one and the same edge of the screen: such triangles colour no
// pixel, so leaving them out changes nothing seen and spares their texture an upload.
bool BesideTheScreen(std::span<const QuadVertex> vertices, const glm::mat4& viewProjection) {
  // The comparison is made in clip space against w, without dividing. Each flag survives only if
  // all vertices are past that edge: a triangle with one corner off the left and the others off
  // the top keeps no flag and is drawn. An empty span would count as outside.
  bool left = true, right = true, below = true, above = true;
  for (const QuadVertex& v : vertices) {
    const glm::vec4 p = viewProjection * glm::vec4(v.position, 1.0f);
    left = left && p.x < -p.w;
    right = right && p.x > p.w;
    below = below && p.y < -p.w;
    above = above && p.y > p.w;
  }
  return left || right || below || above;
}

}  // namespace

void UiSystem::DrawNode(SceneNode& node, float pixelsPerUnit, const glm::mat4& viewProjection,
                        FrameBuilder& frame) {
  if (!node.ActiveInScene()) return;
  for (const auto& c : node.Components()) {
    auto* e = dynamic_cast<UiElement*>(c.get());
    if (!e || !e->IsActiveAndEnabled()) continue;
    // One buffer serves every element, so it is emptied before each build and keeps its capacity.
    scratch_.clear();
    const Texture* texture = e->BuildLocal(scratch_, pixelsPerUnit);
    if (scratch_.empty()) continue;
    const glm::mat4 m = node.LocalToWorld();
    // Vertices go to world space here because viewProjection, used just below, holds no node
    // transform.
    for (QuadVertex& v : scratch_) v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
    if (BesideTheScreen(scratch_, viewProjection)) {
      // A label's own text need not wait in memory meanwhile: it renders again when needed.
      if (texture && dynamic_cast<TextLabel*>(e)) texture->Release();
      continue;
    }
    frame.AddOverlayTriangles(texture, scratch_);
  }
  for (SceneNode* child : node.Children()) DrawNode(*child, pixelsPerUnit, viewProjection, frame);
}

void UiSystem::DrawOverlay(const Camera& camera, FrameBuilder& frame) {
  SortCanvases();
  const glm::mat4 viewProjection = camera.ProjectionMatrix(ScreenSize()) * camera.ViewMatrix();
  for (Canvas* c : ordered_)
    if (c->GetCamera() == &camera) DrawNode(c->Node(), c->ScaleFactor(), viewProjection, frame);
}

}  // namespace plk
