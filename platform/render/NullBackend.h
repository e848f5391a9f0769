#pragma once
#include "platform/render/RenderBackend.h"

namespace plk {

// Headless drawing: nothing is drawn and nothing can be captured; frames are only counted.
class NullBackend final : public RenderBackend {
 public:
  bool NeedsGeometry() const override { return false; }
  void Render(const DrawList&, glm::ivec2) override { ++stats_.frames; }
  bool Capture(RgbImage& out, std::string& error) override;
  const RenderStats& Stats() const override { return stats_; }

 private:
  RenderStats stats_;
};

}  // namespace plk
