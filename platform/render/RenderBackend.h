#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/RgbImage.h"

namespace plk {

struct RenderStats {
  uint64_t frames = 0;
  uint64_t textureUploads = 0;  // since the back end was made
  uint64_t meshUploads = 0;
  uint32_t drawCalls = 0;  // in the last frame
  uint32_t glCalls = 0;    // in the last frame, draws included (GLES back end)
};

// Where a frame goes. The render system builds a DrawList in step 6 only when NeedsGeometry is
// true; visibility and particles never depend on the back end.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool NeedsGeometry() const = 0;
  // Draws the frame to a surface of `size` pixels; it stays readable until the next Render.
  virtual void Render(const DrawList& list, glm::ivec2 size) = 0;
  // The last frame drawn, top row first. False with a one-line reason when there is none.
  virtual bool Capture(RgbImage& out, std::string& error) = 0;
  // Blocks until the GPU has finished the frame (benchmarks).
  virtual void Finish() {}
  virtual const RenderStats& Stats() const = 0;
};

}  // namespace plk
