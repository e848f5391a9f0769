#pragma once
#include <glm/vec2.hpp>

namespace plk {

// The drawing surface the game sees: its size in pixels (the window's drawable area, or the
// virtual screen headless), the display's own resolution, and the resolution the game asked for.
class Screen {
 public:
  static constexpr glm::ivec2 kDefaultSize{1080, 2340};

  int Width() const { return size_.x; }
  int Height() const { return size_.y; }
  glm::ivec2 Size() const { return size_; }
  // Set by the window on every resize, or once headless.
  void SetSize(glm::ivec2 size);

  // The display's current mode (the desktop's in a window, the virtual screen's headless).
  glm::ivec2 CurrentResolution() const { return display_; }
  void SetCurrentResolution(glm::ivec2 resolution) { display_ = resolution; }

  // The game's request. Recorded only: on the desktop the player sizes the window.
  void RequestResolution(int width, int height, bool fullscreen);
  glm::ivec2 RequestedResolution() const { return requested_; }
  bool RequestedFullscreen() const { return requestedFullscreen_; }

 private:
  glm::ivec2 size_ = kDefaultSize;
  glm::ivec2 display_ = kDefaultSize;
  glm::ivec2 requested_{0, 0};
  bool requestedFullscreen_ = false;
};

}  // namespace plk
