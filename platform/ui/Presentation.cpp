/*
 * Hands the back end to the render system first, because the UI system looks that system up on the
 * scene when constructed.
 */
#include "platform/ui/Presentation.h"

namespace plk {

Presentation InstallPresentation(Scene& scene, std::unique_ptr<RenderBackend> backend,
                                 glm::ivec2 screenSize) {
  RenderSystem& render = RenderSystem::Install(scene, std::move(backend), screenSize);
  UiSystem& ui = UiSystem::Install(scene);
  InputRouter& input = InputRouter::Install(scene);
  return {render, ui, input};
}

}  // namespace plk
