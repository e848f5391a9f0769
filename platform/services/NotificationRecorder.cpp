/*
 * Plays the device's notification store in a plain vector. Send adds an entry as scheduled,
 * Deliver turns it into a delivered one, and the cancels erase entries, so an id that is no longer
 * kept reads as Unknown. The counters go up on each call, whether or not it changed anything.
 */
#include "platform/services/NotificationRecorder.h"

#include <vector>

namespace plk {

// Erasing first keeps one entry per id; a channel registered again moves to the end.
void NotificationRecorder::RegisterChannel(const NotificationChannel& channel) {
  std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
  channels_.push_back(channel);
}

void NotificationRecorder::CancelAll() {
  ++cancelAllCount_;
  kept_.clear();
}

void NotificationRecorder::CancelAllShown() {
  ++cancelAllShownCount_;
  std::erase_if(kept_, [](const Sent& s) { return s.status == NotificationStatus::Delivered; });
}

// Ids start at 1, which leaves 0 free for a failed send, and are not reused after a cancel.
int64_t NotificationRecorder::Send(const Notification& notification, const std::string& channelId) {
  ++sendCount_;
  kept_.push_back({.id = ++lastId_, .channel = channelId, .notification = notification});
  return lastId_;
}

NotificationStatus NotificationRecorder::Status(int64_t id) const {
  if (!available_) return NotificationStatus::Unavailable;
  for (const Sent& s : kept_)
    if (s.id == id) return s.status;
  return NotificationStatus::Unknown;
}

// The pointer leads into kept_, so it is good only until an entry is added or erased.
NotificationRecorder::Sent* NotificationRecorder::Find(int64_t id) {
  for (Sent& s : kept_)
    if (s.id == id) return &s;
  return nullptr;
}

void NotificationRecorder::Replace(int64_t id, const Notification& notification,
                                   const std::string& channelId) {
  ++replaceCount_;
  Sent* s = Find(id);
  // A delivered notification keeps its content; a scheduled one keeps its id and place.
  if (!s || s->status != NotificationStatus::Scheduled) return;
  s->channel = channelId;
  s->notification = notification;
}

void NotificationRecorder::Cancel(int64_t id) {
  std::erase_if(kept_, [id](const Sent& s) { return s.id == id; });
}

bool NotificationRecorder::Deliver(int64_t id) {
  Sent* s = Find(id);
  if (!s || s->status != NotificationStatus::Scheduled) return false;
  s->status = NotificationStatus::Delivered;
  return true;
}

}  // namespace plk
