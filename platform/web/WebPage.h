#pragma once
#include <glm/vec2.hpp>
#include <string>

namespace plk {

// The page the game runs in: its size, its tabs, its clipboard and share sheet, its visibility.
class WebPage {
 public:
  // The page's inner size in CSS pixels (the canvas fills it; the drawing buffer is that times the
  // device pixel ratio).
  static glm::ivec2 ViewportSize();

  // Opens an http or https link in a new tab, without giving that tab a hold on this page.
  static void OpenInNewTab(const std::string& url);
  // Offers a file of the in-memory file system (the shared PNG) to the device's share sheet
  // where the browser has one, else as a download. False when the file cannot be read.
  static bool OfferFile(const std::string& path);
  // Puts text on the system clipboard (asynchronous; a refusal is reported on the console).
  static void CopyText(const std::string& text);

  // Calls `changed` each time the page is hidden (another tab, the phone locked) or shown again.
  // One watcher for the page's life.
  static void WatchVisibility(void (*changed)(bool visible));
  // Calls `lost` when the canvas's WebGL context is lost (every object in it is gone) and
  // `restored` when the browser hands it back, empty. One watcher for the page's life; watching
  // is what allows the browser to restore the context at all.
  static void WatchContext(void (*lost)(), void (*restored)());

  // Names this moment on the page's performance timeline (the start-up's steps, which
  // bench/web/frame-time.mjs reads).
  static void Mark(const char* name);
};

}  // namespace plk
