#include "platform/render/Renderer.h"

#include "platform/engine/Scene.h"
#include "platform/render/RenderSystem.h"

namespace plk {

void Renderer::Enabled() {
  if (RenderSystem* rs = GetScene().GetSystem<RenderSystem>()) rs->Register(*this);
}

void Renderer::Disabled() {
  visible_ = false;
  hasBounds_ = false;
  if (RenderSystem* rs = GetScene().GetSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace plk
