/*
 * Answers IsVisible from the flag the last update stored, or through RenderSystem when that update
 * deferred this renderer; Disabled resets the flags so a re-enabled renderer starts out unseen.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/Scene.h"
#include "platform/render/RenderSystem.h"

namespace plk {

bool Renderer::IsVisible() const {
  if (!deferred_) return visible_;
  const RenderSystem* rs = GetScene().GetSystem<RenderSystem>();
  return rs && rs->SeenAtLastUpdate(*this);
}

void Renderer::Enabled() {
  if (RenderSystem* rs = GetScene().GetSystem<RenderSystem>()) rs->Register(*this);
}

void Renderer::Disabled() {
  visible_ = false;
  deferred_ = false;
  hasBounds_ = false;
  if (RenderSystem* rs = GetScene().GetSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace plk
