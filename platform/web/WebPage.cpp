/*
 * Connects the game to the browser page through small JavaScript functions and Emscripten's event
 * callbacks. Calls outward pass C strings, which the JavaScript side decodes with UTF8ToString
 * before use; events come back through plain function pointers carried as the callbacks' user
 * data. Sharing and copying finish after the call returns, so their failures reach only the
 * console.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace plk {
namespace {

EM_JS(int, plk_page_width, (), { return window.innerWidth; });
EM_JS(int, plk_page_height, (), { return window.innerHeight; });

EM_JS(void, plk_page_open, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });

// The result tells whether the file could be read, not whether the user took it. The file is
// labelled image/png whatever its name, so the path should be that of a PNG.
EM_JS(int, plk_page_offer_file, (const char* path), {
  const name = UTF8ToString(path);
  let bytes;
  try {
    bytes = FS.readFile(name);
  } catch (e) {
    return 0;
  }
  const base = name.substring(name.lastIndexOf('/') + 1);
  const file = new File([bytes], base, {
    type:
      'image/png'
  });
  if (navigator.canShare && navigator.canShare({files : [file]})) {
    // The promise settles later, so closing the sheet still returns 1 and does not fall back to a
    // download.
    navigator.share({files : [file]}).catch(function(e) {
      console.error('plinkora: the share sheet was closed or refused: ' + e);
    });
    return 1;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(file);
  link.download = base;
  link.click();
  setTimeout(
      function() { URL.revokeObjectURL(link.href); }, 10000);
  return 1;
});

// UTF8ToString makes a JavaScript string before the write starts, so the caller's text need not
// outlive the call.
EM_JS(void, plk_page_copy, (const char* text), {
  if (!navigator.clipboard) {
    console.error('plinkora: this page has no clipboard (it needs https or localhost)');
    return;
  }
  navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
    console.error('plinkora: text not put on the clipboard: ' + e);
  });
});

EM_JS(void, plk_page_mark, (const char* name), { performance.mark(UTF8ToString(name)); });

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* changed) {
  // The user data is the watcher's function pointer itself, called without a null check.
  reinterpret_cast<void (*)(bool)>(changed)(!event->hidden);
  return EM_FALSE;
}

// An event callback carries a single user data pointer, so both functions travel in one struct.
struct ContextWatch {
  void (*lost)();
  void (*restored)();
};

// True: the lost context's default is prevented, which is the page's request to have it back.
EM_BOOL OnContext(int type, const void*, void* watch) {
  const auto& w = *static_cast<const ContextWatch*>(watch);
  (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST ? w.lost : w.restored)();
  return EM_TRUE;
}

}  // namespace

glm::ivec2 WebPage::ViewportSize() { return {plk_page_width(), plk_page_height()}; }

void WebPage::OpenInNewTab(const std::string& url) { plk_page_open(url.c_str()); }

bool WebPage::OfferFile(const std::string& path) { return plk_page_offer_file(path.c_str()) != 0; }

void WebPage::CopyText(const std::string& text) { plk_page_copy(text.c_str()); }

void WebPage::WatchVisibility(void (*changed)(bool visible)) {
  emscripten_set_visibilitychange_callback(reinterpret_cast<void*>(changed), EM_FALSE,
                                           OnVisibility);
}

void WebPage::WatchContext(void (*lost)(), void (*restored)()) {
  // The browser keeps this address after the call returns, hence static storage. A second call
  // overwrites both functions for the callbacks already registered.
  static ContextWatch watch;
  watch = {lost, restored};
  emscripten_set_webglcontextlost_callback("#canvas", &watch, EM_FALSE, OnContext);
  emscripten_set_webglcontextrestored_callback("#canvas", &watch, EM_FALSE, OnContext);
}

void WebPage::Mark(const char* name) { plk_page_mark(name); }

}  // namespace plk
