/*
 * Feeds SDL's events through one dispatcher, Handle, which passes presses and focus to the input
 * queue, resizes the screen, or sets the closed, hidden and exposed flags. Pump empties the queue
 * without blocking, while WaitWhileHidden and WaitFor sleep until an event or a timeout. Nothing
 * here clears closed_, so once it is set both waits end and Pump keeps returning false.
 */
#include "platform/sdl/SdlEventPump.h"

#include <SDL.h>

#include "platform/render/Screen.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/InputQueue.h"

namespace plk {

SdlEventPump::SdlEventPump(SdlWindow& window, Screen& screen, InputQueue& input)
    : window_(window), screen_(screen), input_(input) {
  screen_.SetSize(window_.DrawableSize());
  screen_.SetCurrentResolution(window_.DisplayResolution());
}

glm::vec2 SdlEventPump::ToScreen(float x, float y) const {
  const glm::vec2 win(window_.WindowSize());
  const glm::vec2 px(screen_.Size());
  // Scales window units to drawable pixels and flips y, since SDL counts it from the top. In a 540
  // x 1170 window drawn at 1080 x 2340, a click at (100, 170) becomes (200, 2000).
  return {x * px.x / win.x, (win.y - y) * px.y / win.y};
}

bool SdlEventPump::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  return !closed_;
}

bool SdlEventPump::WaitWhileHidden(bool (*stop)()) {
  constexpr int kWaitMs = 100;
  SDL_Event e;
  // The timeout bounds how long a quiet queue can delay the next call to stop.
  while (hidden_ && !closed_ && !stop())
    if (SDL_WaitEventTimeout(&e, kWaitMs)) Handle(e);
  return !closed_;
}

void SdlEventPump::WaitFor(double seconds) {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t end =
      SDL_GetPerformanceCounter() + static_cast<uint64_t>(seconds * static_cast<double>(frequency));
  SDL_Event e;
  for (uint64_t now = SDL_GetPerformanceCounter(); now < end && !closed_;
       now = SDL_GetPerformanceCounter()) {
    // Rounded down to whole milliseconds, so 16.7 ms left waits 16; under 1 ms left returns at
    // once.
    const int ms = static_cast<int>((end - now) * 1000 / frequency);
    if (ms <= 0 || !SDL_WaitEventTimeout(&e, ms)) return;
    Handle(e);
    // Handle has already recorded the event, so returning loses nothing. Others, such as mouse
    // motion, go round again with the time left recomputed.
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_FINGERDOWN:
      case SDL_KEYDOWN:
      case SDL_WINDOWEVENT:
      case SDL_QUIT:
        return;
      default:
        break;
    }
  }
}

void SdlEventPump::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != window_.Id()) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          const glm::ivec2 size = window_.DrawableSize();
          // An empty drawable is ignored, so the screen keeps its last usable size.
          if (size.x > 0 && size.y > 0) screen_.SetSize(size);
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          input_.Focus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.Focus(false);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          hidden_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          hidden_ = false;
          exposed_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthesised mouse presses; they are handled as touches.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        input_.PressAt(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN: {
      const glm::vec2 px(screen_.Size());
      // SDL gives touches as fractions of the window, so ToScreen is not used: (0.25, 0.25) on
      // 1080 x 2340 is (270, 1755).
      input_.PressAt({e.tfinger.x * px.x, (1.0f - e.tfinger.y) * px.y});
      break;
    }
    case SDL_KEYDOWN:
      // Without this, holding F11 would toggle fullscreen on every repeat.
      if (e.key.repeat) break;
      switch (e.key.keysym.sym) {
        case SDLK_SPACE:
          input_.PressCourse(glm::vec2(screen_.Size()) * 0.5f);
          break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          input_.Back();
          break;
        case SDLK_F11:
          window_.ToggleFullscreen();
          // A window manager answers with a size change; without one none comes.
          if (const glm::ivec2 size = window_.DrawableSize(); size.x > 0 && size.y > 0)
            screen_.SetSize(size);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace plk
