/*
 * Registers a notification channel at start and, on request, schedules one reminder a day ahead.
 * Sending cancels the earlier notifications first, so repeated calls push the reminder back
 * instead of piling up. Both steps share the channel id, so the channel must be registered before
 * a reminder is sent.
 */
#include "game/services/Notifications.h"

#include <string>

#include "game/services/KeptInstance.h"
#include "platform/services/LocalClock.h"
#include "platform/services/NotificationService.h"

namespace plk {
namespace {

const std::string kChannelId = "channel_id";
// 24 * 3600 = 86,400 seconds, turned into clock ticks; the ull suffixes keep the product in
// unsigned 64-bit arithmetic.
constexpr uint64_t kReminderDelayTicks = 24ull * 3600ull * LocalClock::kTicksPerSecond;

Notification GiftReminder(uint64_t now) {
  return {.title = "Free Gift Ready",
          .text = "Come and Play! We are waiting for you.",
          .fireTime = now + kReminderDelayTicks,
          .smallIcon = "icon_1",
          .largeIcon = "icon_0"};
}

}  // namespace

void Notifications::Created() { ClaimKeptInstance(*this); }

void Notifications::Started() {
  NotificationService* service = GetScene().GetSystem<NotificationService>();
  if (!service) return;
  service->RegisterChannel({.id = kChannelId,
                            .name = "Gift",
                            .importance = NotificationImportance::High,
                            .description = "Generic notifications"});
  if (service->OpenedFromNotification()) service->CancelAllShown();
}

void Notifications::SendNotification() {
  NotificationService* service = GetScene().GetSystem<NotificationService>();
  const LocalClock* clock = GetScene().GetSystem<LocalClock>();
  if (!service || !clock) return;
  service->CancelAll();
  const Notification reminder = GiftReminder(clock->Now());
  // The fire time is absolute, so the reminder is built from the clock's reading at this call.
  const int64_t id = service->Send(reminder, kChannelId);
  if (service->Status(id) == NotificationStatus::Scheduled) {
    service->Replace(id, reminder, kChannelId);
  } else if (service->Status(id) == NotificationStatus::Delivered) {
    service->Cancel(id);
  } else if (service->Status(id) == NotificationStatus::Unknown) {
    service->Send(reminder, kChannelId);
  }
  // The status is asked again because the branches above may have changed it.
  if (service->Status(id) == NotificationStatus::Delivered) service->CancelAllShown();
}

}  // namespace plk
