#include "app/web/WebNotifier.h"

#include <emscripten.h>

namespace plk {
namespace {

// The notifications on screen, by the service's id, so they can be taken off again. An important
// one stays until the player dismisses it. The bodies are JavaScript, which clang-format would
// break (=== into == =).
// clang-format off
EM_JS(void, plk_page_notify, (double id, const char* title, const char* text, int insistent), {
  if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return;
  const shown = Module.plkNotifications || (Module.plkNotifications = new Map());
  try {
    const n = new Notification(UTF8ToString(title), {
      body : UTF8ToString(text),
      icon : 'icon-192.png',
      tag : 'plinkora-' + id,
      requireInteraction : insistent !== 0
    });
    n.onclick = function() {
      window.focus();
      n.close();
    };
    shown.set(id, n);
  } catch (e) {
    console.error('plinkora: the notification was not shown: ' + e);
  }
});

EM_JS(void, plk_page_close_notification, (double id, int all), {
  const shown = Module.plkNotifications;
  if (!shown) return;
  shown.forEach(function(n, key) {
    if (all || key === id) {
      n.close();
      shown.delete(key);
    }
  });
});
// clang-format on

}  // namespace

void WebNotifier::Show(int64_t id, const std::string& title, const std::string& text,
                       NotificationImportance importance) {
  plk_page_notify(static_cast<double>(id), title.c_str(), text.c_str(),
                  importance == NotificationImportance::High ? 1 : 0);
}

void WebNotifier::Close(int64_t id) { plk_page_close_notification(static_cast<double>(id), 0); }

void WebNotifier::CloseAll() { plk_page_close_notification(0.0, 1); }

}  // namespace plk
