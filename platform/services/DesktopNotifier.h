#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/services/Notifier.h"

struct _NotifyNotification;

namespace plk {

// Puts notifications on the desktop through libnotify (the session bus's notification daemon).
// Where there is no session bus or no daemon, the first failure is reported on stderr once and
// every later notification is dropped quietly.
class DesktopNotifier final : public Notifier {
 public:
  explicit DesktopNotifier(const char* appName);
  ~DesktopNotifier() override;
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // Shows one notification; `id` is the service's, so it can be taken off the screen again.
  void Show(int64_t id, const std::string& title, const std::string& text,
            NotificationImportance importance) override;
  void Close(int64_t id) override;
  void CloseAll() override;

 private:
  void Fail(const char* why);

  bool initialised_ = false;                       // notify_init succeeded
  bool failed_ = false;                            // reported; nothing more is tried
  std::map<int64_t, _NotifyNotification*> shown_;  // on the screen, by the service's id
};

}  // namespace plk
