#pragma once
#include <cstdint>
#include <string>

#include "platform/services/Notifier.h"

namespace plk {

// A page cannot have a notification shown while it is closed, so the notification service keeps
// each one and this shows it through the Notification API once it is due with the page open.
// Without the player's permission nothing is shown: the service's record is all there is.
class WebNotifier final : public Notifier {
 public:
  void Show(int64_t id, const std::string& title, const std::string& text,
            NotificationImportance importance) override;
  void Close(int64_t id) override;
  void CloseAll() override;
};

}  // namespace plk
