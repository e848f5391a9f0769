/*
 * Shows popups through libnotify and holds a reference to each one shown, so that Close and
 * CloseAll can take it down later. The constructor starts the library, but a failed start is
 * reported only at the first Show. Once failed_ is set Show returns at once, while earlier popups
 * can still be closed.
 */
#include "platform/services/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdio>

namespace plk {

DesktopNotifier::DesktopNotifier(const char* appName) : initialised_(notify_init(appName)) {}

DesktopNotifier::~DesktopNotifier() {
  // Shown notifications stay on the desktop after the game closes, as a phone's do.
  for (const auto& [id, popup] : shown_) g_object_unref(popup);
  // Comes after the popups' references are dropped, and only pairs with a start that succeeded.
  if (initialised_) notify_uninit();
}

void DesktopNotifier::Fail(const char* why) {
  failed_ = true;
  std::fprintf(stderr, "plinkora: desktop notifications cannot be shown (%s); they are dropped\n",
               why);
}

void DesktopNotifier::Show(int64_t id, const std::string& title, const std::string& text,
                           NotificationImportance importance) {
  if (failed_) return;
  if (!initialised_) {
    Fail("libnotify did not start");
    return;
  }
  NotifyNotification* popup = notify_notification_new(title.c_str(), text.c_str(), nullptr);
  notify_notification_set_urgency(popup, importance == NotificationImportance::Low
                                             ? NOTIFY_URGENCY_LOW
                                             : NOTIFY_URGENCY_NORMAL);
  GError* error = nullptr;
  if (!notify_notification_show(popup, &error)) {
    Fail(error ? error->message : "the notification daemon refused it");
    // Freed after Fail, which prints the message it owns.
    if (error) g_error_free(error);
    g_object_unref(popup);
    return;
  }
  // Takes down an older popup with the same id. Without this, emplace would keep the old entry and
  // the new popup's reference would be lost.
  Close(id);
  shown_.emplace(id, popup);
}

void DesktopNotifier::Close(int64_t id) {
  const auto it = shown_.find(id);
  if (it == shown_.end()) return;
  notify_notification_close(it->second, nullptr);
  g_object_unref(it->second);
  shown_.erase(it);
}

void DesktopNotifier::CloseAll() {
  for (const auto& [id, popup] : shown_) {
    notify_notification_close(popup, nullptr);
    g_object_unref(popup);
  }
  shown_.clear();
}

}  // namespace plk
