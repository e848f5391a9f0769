#pragma once
#include <cstdint>
#include <string>

#include "platform/services/NotificationService.h"

namespace plk {

// What puts a due notification on the screen (the desktop's daemon). The notification service
// keeps and records every notification itself; a notifier only shows and hides them.
class Notifier {
 public:
  virtual ~Notifier() = default;
  // Shows one notification; `id` is the service's, so it can be taken off the screen again.
  virtual void Show(int64_t id, const std::string& title, const std::string& text,
                    NotificationImportance importance) = 0;
  virtual void Close(int64_t id) = 0;
  virtual void CloseAll() = 0;
};

}  // namespace plk
