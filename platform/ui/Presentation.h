#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/UiSystem.h"

namespace plk {

class Scene;

struct Presentation {
  RenderSystem& render;
  UiSystem& ui;
  InputRouter& input;
};

// Installs rendering, the UI and the input router on a scene, in that order, before anything is
// built in it. Headless (the null back end) unless a back end is given.
Presentation InstallPresentation(Scene& scene, std::unique_ptr<RenderBackend> backend = nullptr,
                                 glm::ivec2 screenSize = Screen::kDefaultSize);

}  // namespace plk
