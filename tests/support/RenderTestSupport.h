#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/Presentation.h"

namespace plk::test {

// A back end that wants geometry and keeps a copy of the last frame, so tests can read what
// would have been drawn without a GPU.
class RecordingBackend final : public RenderBackend {
 public:
  bool NeedsGeometry() const override { return true; }
  void Render(const DrawList& list, glm::ivec2 size) override {
    last = list;
    lastSize = size;
    ++stats_.frames;
  }
  bool Capture(RgbImage&, std::string& error) override {
    error = "recording only";
    return false;
  }
  const RenderStats& Stats() const override { return stats_; }

  DrawList last;
  glm::ivec2 lastSize{0, 0};

 private:
  RenderStats stats_;
};

// A scene with rendering, UI and input installed and a main camera at (0, 0, -10) looking along
// +z with an orthographic size of 5.
struct PresentedScene {
  explicit PresentedScene(glm::ivec2 size = {1080, 2340}, bool recording = false) {
    std::unique_ptr<RenderBackend> backend;
    if (recording) {
      auto r = std::make_unique<RecordingBackend>();
      recorder = r.get();
      backend = std::move(r);
    }
    Presentation p = InstallPresentation(scene, std::move(backend), size);
    render = &p.render;
    ui = &p.ui;
    input = &p.input;
    SceneNode* camNode = scene.CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0.0f, 0.0f, -10.0f});
    camera = camNode->AddComponent<Camera>();
  }

  void Frame(float dt = 1.0f / 60.0f) { scene.RunFrame(dt); }

  Scene scene;
  RenderSystem* render = nullptr;
  UiSystem* ui = nullptr;
  InputRouter* input = nullptr;
  Camera* camera = nullptr;
  RecordingBackend* recorder = nullptr;
};

}  // namespace plk::test
