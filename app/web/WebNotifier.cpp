#include "app/web/WebNotifier.h"

#include <emscripten.h>

namespace plk {
namespace {

// Shown through the service worker's registration where the page has one: a phone's browser
// refuses `new Notification` (Chrome on Android throws) and allows only that. The constructor is
// for a page without a worker; what it shows is kept by the service's id, so it can be taken off
// again. An important one stays until the player dismisses it. The bodies are JavaScript, which
// clang-format would break (=== into == =).
// clang-format off
EM_JS(void, plk_page_notify, (double id, const char* title, const char* text, int insistent), {
  if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return;
  const heading = UTF8ToString(title);
  const options = {
    body : UTF8ToString(text),
    icon : 'icon-192.png',
    tag : 'plinkora-' + id,
    requireInteraction : insistent !== 0
  };
  const failed = function(e) { console.error('plinkora: the notification was not shown: ' + e); };
  const construct = function() {
    const shown = Module.plkNotifications || (Module.plkNotifications = new Map());
    try {
      const n = new Notification(heading, options);
      n.onclick = function() {
        window.focus();
        n.close();
      };
      shown.set(id, n);
    } catch (e) {
      failed(e);
    }
  };
  if (!navigator.serviceWorker) {
    construct();
    return;
  }
  navigator.serviceWorker.getRegistration().then(function(registration) {
    if (!registration) {
      construct();
      return;
    }
    return registration.showNotification(heading, options);
  }).catch(failed);
});

EM_JS(void, plk_page_close_notification, (double id, int all), {
  const ours = function(tag) { return all ? tag.startsWith('plinkora-') : tag === 'plinkora-' + id; };
  const shown = Module.plkNotifications;
  if (shown) {
    shown.forEach(function(n, key) {
      if (ours(n.tag)) {
        n.close();
        shown.delete(key);
      }
    });
  }
  if (!navigator.serviceWorker) return;
  navigator.serviceWorker.getRegistration().then(function(registration) {
    if (!registration) return;
    return registration.getNotifications().then(function(list) {
      list.forEach(function(n) {
        if (ours(n.tag)) n.close();
      });
    });
  }).catch(function(e) { console.error('plinkora: a notification was not taken off: ' + e); });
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
