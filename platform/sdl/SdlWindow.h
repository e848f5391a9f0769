#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/FirstPresentSignal.h"

struct SDL_Window;

namespace plk {

struct WindowDesc {
  int width = 540;
  int height = 1170;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Plinkora";
  // Where the samples a pixel this display's renderer wants are kept for the next launch; empty
  // keeps nothing.
  std::filesystem::path cacheFolder;
};

// The game's window with a current OpenGL ES 3.0 context (SDL2). Make the GLES back end after it
// (GlesBackend::Create(GlesBackend::Target::Window, ...)) and destroy the scene that owns that
// back end before the window.
class SdlWindow {
 public:
  // Null with a one-line reason when there is no display, or SDL's video or an OpenGL ES 3.0
  // context cannot be had.
  static std::unique_ptr<SdlWindow> Create(const WindowDesc& desc, std::string& error);
  // Whether a display is named at all (Create fails at once without one).
  static bool DisplayAvailable();
  // The samples a pixel a launch before kept in `folder` (WindowDesc::cacheFolder), if any.
  static std::optional<int> RememberedSamples(const std::filesystem::path& folder);
  static void RememberSamples(const std::filesystem::path& folder, int samples);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The size drawn to, in pixels (larger than WindowSize on high-density displays).
  glm::ivec2 DrawableSize() const;
  // The size events are reported in.
  glm::ivec2 WindowSize() const;
  // The current mode of the display the window is on.
  glm::ivec2 DisplayResolution() const;
  // Its refresh rate in frames a second; 0 when the display does not say.
  int DisplayRefreshRate() const;

  bool IsFullscreen() const { return fullscreen_; }
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  // Whether swaps wait for the display (false when the driver refused).
  bool VsyncOn() const { return vsync_; }

  // Shows the frame drawn (swaps buffers); the first one shown is signalled to a launcher that
  // asked (FirstPresentSignal).
  void Present();
  uint32_t Id() const;

 private:
  SdlWindow() = default;
  // Opens the window and its context with `samples` a pixel, else with one; false when neither
  // can be had.
  bool Open(const WindowDesc& desc, int samples);
  void Close();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  glm::ivec2 windowedPosition_{0};  // where the window stood before going full screen ...
  glm::ivec2 windowedSize_{0};      // ... and how large it was
  bool vsync_ = false;
  FirstPresentSignal firstPresent_;  // written after the first swap when a launcher asked
};

}  // namespace plk
