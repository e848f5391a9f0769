#include "platform/sdl/SdlWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/engine/CacheFile.h"
#include "platform/render/GlesBackend.h"

namespace plk {

// Without a display server SDL falls back to drawing offscreen, and the game would run unseen until
// killed. A driver asked for by name (SDL_VIDEODRIVER=kmsdrm on a console) is the user's choice.
bool SdlWindow::DisplayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // in a browser the page's canvas is the display
#else
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* value = SDL_getenv(name); value && *value) return true;
  return false;
#endif
}

namespace {

constexpr const char* kSamplesFile = "window.samples";

uint64_t SamplesKey() { return CacheFile::Hash("samples a pixel"); }

#ifndef __EMSCRIPTEN__
// The samples a pixel that cost least on the renderer of the current context.
int SamplesWanted() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return GlesBackend::SmoothingFor(renderer ? renderer : "") == GlesBackend::Smoothing::Multisample
             ? GlesBackend::kSamples
             : 0;
}
#endif

}  // namespace

std::optional<int> SdlWindow::RememberedSamples(const std::filesystem::path& folder) {
  std::vector<uint8_t> bytes;
  if (folder.empty() || !CacheFile::Read(folder / kSamplesFile, SamplesKey(), bytes) ||
      bytes.size() != 1)
    return std::nullopt;
  return bytes[0];
}

void SdlWindow::RememberSamples(const std::filesystem::path& folder, int samples) {
  if (folder.empty()) return;
  const uint8_t bytes[] = {static_cast<uint8_t>(samples)};
  // Not kept, the next launch asks the renderer again.
  std::string error;
  CacheFile::Write(folder / kSamplesFile, SamplesKey(), bytes, error);
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowDesc& desc, std::string& error) {
  if (!DisplayAvailable()) {
    error =
        "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); --headless "
        "runs without one";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
  // A page's canvas keeps the context it was given: the browser is asked for samples once.
  const bool opened = w->Open(desc, GlesBackend::kSamples);
#else
  // Samples a pixel are fixed when the window is made, yet only its context names the renderer
  // that pays for them (see GlesBackend::SmoothingFor). Without a launch before to go by, the
  // window opens with one sample, the cheap way to ask a software rasteriser, and opens again
  // with several where the renderer is a GPU's; the answer is kept for the next launch.
  const std::optional<int> remembered = RememberedSamples(desc.cacheFolder);
  const int asked = remembered.value_or(0);
  bool opened = w->Open(desc, asked);
  if (opened) {
    const int wanted = SamplesWanted();
    if (wanted != asked) {
      w->Close();
      opened = w->Open(desc, wanted);
    }
    if (remembered != wanted) RememberSamples(desc.cacheFolder, wanted);
  }
#endif
  if (!opened) {
    error = std::string("cannot open a window with OpenGL ES 3.0: ") + SDL_GetError();
    return nullptr;
  }
  // Made windowed first, so full screen has a windowed place to come back to.
  if (desc.fullscreen) w->SetFullscreen(true);
  w->vsync_ = desc.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!desc.vsync) SDL_GL_SetSwapInterval(0);
  w->firstPresent_ = FirstPresentSignal::FromEnvironment();
  return w;
}

bool SdlWindow::Open(const WindowDesc& desc, int samples) {
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  for (const int tried : {samples, 0}) {
    // Drawn into straight only when multisampled: with one sample a pixel the world is drawn into
    // the back end's own buffers, and the window takes the smoothed picture and the UI, which
    // test no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, tried ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, tried ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, tried);
    window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               desc.width, desc.height, flags);
    if (!window_) continue;
    context_ = SDL_GL_CreateContext(window_);
    if (context_ && SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0)
      return true;
    Close();
  }
  return false;
}

void SdlWindow::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

SdlWindow::~SdlWindow() {
  Close();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::DisplayResolution() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return DrawableSize();
  return {mode.w, mode.h};
}

int SdlWindow::DisplayRefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// Without a window manager the X server ignores a fullscreen request, so the window would keep
// its size while the game drew for the display's: the window is also moved and sized by hand,
// and its windowed place is kept to come back to.
void SdlWindow::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  if (fullscreen) {
    SDL_GetWindowPosition(window_, &windowedPosition_.x, &windowedPosition_.y);
    SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
  }
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullscreen_ = fullscreen;
  SDL_Rect target{windowedPosition_.x, windowedPosition_.y, windowedSize_.x, windowedSize_.y};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (fullscreen && (display < 0 || SDL_GetDisplayBounds(display, &target) != 0)) return;
  SDL_SetWindowPosition(window_, target.x, target.y);
  SDL_SetWindowSize(window_, target.w, target.h);
}

void SdlWindow::Present() {
  SDL_GL_SwapWindow(window_);
  firstPresent_.Presented();
}

uint32_t SdlWindow::Id() const { return SDL_GetWindowID(window_); }

}  // namespace plk
