#pragma once
#include <cstdint>

namespace plk::bench {

// The drawn frame's floor: a clear and one full-screen textured quad issued straight to GL, into a
// colour buffer of the frame's size, with a small shader and picture of its own. It needs the
// current context (the back end's) and none of our renderer: no world texture, no smoothing pass.
class RawQuadFrame {
 public:
  RawQuadFrame(int width, int height);
  ~RawQuadFrame();
  RawQuadFrame(const RawQuadFrame&) = delete;
  RawQuadFrame& operator=(const RawQuadFrame&) = delete;

  bool Ok() const { return program_ != 0; }
  // Draws the frame; the caller finishes it (glFinish) to time it.
  void Draw();

 private:
  int width_, height_;
  uint32_t program_ = 0, texture_ = 0, vertices_ = 0, framebuffer_ = 0, color_ = 0;
};

}  // namespace plk::bench
