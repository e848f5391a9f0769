#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/SceneSystem.h"

namespace plk {

// One local notification, as the game builds it.
struct Notification {
  std::string title;
  std::string text;
  uint64_t fireTime = 0;  // local clock ticks at which it is shown
  std::string smallIcon;  // resource names; the desktop shows the game's own icon
  std::string largeIcon;
};

// How insistently a channel's notifications are shown.
enum class NotificationImportance : uint8_t { Low, Default, High };

struct NotificationChannel {
  std::string id;
  std::string name;
  NotificationImportance importance = NotificationImportance::Default;
  std::string description;
};

enum class NotificationStatus : uint8_t {
  Unavailable,  // the service cannot tell (notifications switched off for the game)
  Unknown,      // no such notification: never sent, cancelled, or dismissed
  Scheduled,    // waiting for its fire time
  Delivered,    // shown, and not yet cancelled
};

// The device's local notifications. Components reach it as the scene's system:
//   GetScene().GetSystem<NotificationService>()->Send(gift, "channel_id");
// Notifications outlive the game: a scheduled one is shown when due even after a restart.
class NotificationService : public SceneSystem {
 public:
  ~NotificationService() override = default;

  // Registering again replaces the channel's name, importance and description.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Whether this launch came from the player opening one of the game's notifications.
  virtual bool OpenedFromNotification() const = 0;
  // Cancels every notification, scheduled and shown.
  virtual void CancelAll() = 0;
  // Cancels (and takes off the screen) every notification already shown.
  virtual void CancelAllShown() = 0;
  // Schedules `notification` on the channel of that id (registered before or not); returns its
  // id, or 0 when it could not be kept.
  virtual int64_t Send(const Notification& notification, const std::string& channelId) = 0;
  virtual NotificationStatus Status(int64_t id) const = 0;
  // Replaces the notification of `id` if it is still scheduled; otherwise nothing changes.
  virtual void Replace(int64_t id, const Notification& notification,
                       const std::string& channelId) = 0;
  virtual void Cancel(int64_t id) = 0;
};

}  // namespace plk
