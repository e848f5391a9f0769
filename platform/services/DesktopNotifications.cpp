/*
 * Keeps notifications in a database and in memory, and shows those whose fire time the local clock
 * has reached. The constructor prepares the statements and loads the saved rows; after that each
 * change goes to the database first and then to the copy in kept_, which answers the reads.
 * Changes to what is scheduled also recompute nextDue_, the earliest undelivered fire time, so
 * LateUpdate needs one comparison to know whether to call ShowDue.
 */
#include "platform/services/DesktopNotifications.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/services/LocalClock.h"
#include "platform/services/Notifier.h"
#include "platform/services/ServicesDb.h"

namespace plk {
namespace {

using Db = ServicesDb;

}  // namespace

DesktopNotifications::DesktopNotifications(ServicesDb& db, const LocalClock& clock,
                                           Notifier* notifier)
    : db_(db),
      clock_(clock),
      notifier_(notifier),
      upsertChannel_(
          db.Prepare("INSERT OR REPLACE INTO channels (id, name, importance, description) "
                     "VALUES (?1, ?2, ?3, ?4);")),
      insert_(db.Prepare(
          "INSERT INTO notifications (channel, title, text, small_icon, large_icon, fire_time) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6);")),
      replace_(db.Prepare(
          "UPDATE notifications SET channel = ?1, title = ?2, text = ?3, small_icon = ?4, "
          "large_icon = ?5, fire_time = ?6 WHERE id = ?7 AND delivered = 0;")),
      markDelivered_(db.Prepare("UPDATE notifications SET delivered = 1 WHERE id = ?1;")),
      deleteOne_(db.Prepare("DELETE FROM notifications WHERE id = ?1;")),
      deleteDelivered_(db.Prepare("DELETE FROM notifications WHERE delivered = 1;")),
      deleteAll_(db.Prepare("DELETE FROM notifications;")) {
  // The copy is filled before the first LateUpdate, so rows that came due while the game was
  // closed are shown by that call.
  Load();
}

void DesktopNotifications::Load() {
  sqlite3_stmt* channels = db_.Prepare("SELECT id, name, importance, description FROM channels;");
  while (sqlite3_step(channels) == SQLITE_ROW) {
    // Clamped before the cast to the enum: a stored 7 becomes 2 and a stored -1 becomes 0.
    const int importance = std::clamp(sqlite3_column_int(channels, 2), 0, 2);
    NotificationChannel c{.id = Db::Text(channels, 0),
                          .name = Db::Text(channels, 1),
                          .importance = static_cast<NotificationImportance>(importance),
                          .description = Db::Text(channels, 3)};
    channels_.insert_or_assign(c.id, std::move(c));
  }
  ServicesDb::Done(channels);

  sqlite3_stmt* all = db_.Prepare(
      "SELECT id, channel, title, text, small_icon, large_icon, fire_time, delivered "
      "FROM notifications ORDER BY id;");
  while (sqlite3_step(all) == SQLITE_ROW) {
    Kept k;
    k.id = sqlite3_column_int64(all, 0);
    k.channel = Db::Text(all, 1);
    // A negative stored fire time is read as 0, which is already due. Cast without the clamp it
    // would become a huge tick count that the clock does not reach.
    k.notification = {
        .title = Db::Text(all, 2),
        .text = Db::Text(all, 3),
        .fireTime = static_cast<uint64_t>(std::max<int64_t>(0, sqlite3_column_int64(all, 6))),
        .smallIcon = Db::Text(all, 4),
        .largeIcon = Db::Text(all, 5)};
    k.delivered = sqlite3_column_int(all, 7) != 0;
    kept_.push_back(std::move(k));
  }
  ServicesDb::Done(all);
  UpdateNextDue();
}

// Fills parameters 1 to 6, which insert_ and replace_ number alike; Replace adds the id as the
// seventh. A change to the column order in one statement has to be made in the other and here.
void DesktopNotifications::BindNotification(sqlite3_stmt* stmt, const Notification& n,
                                            const std::string& channel) {
  Db::BindText(stmt, 1, channel);
  Db::BindText(stmt, 2, n.title);
  Db::BindText(stmt, 3, n.text);
  Db::BindText(stmt, 4, n.smallIcon);
  Db::BindText(stmt, 5, n.largeIcon);
  Db::BindTicks(stmt, 6, n.fireTime);
}

// Registering a known id replaces both its row and its entry in the copy. The copy is updated
// whether or not the write succeeded.
void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  Db::BindText(upsertChannel_, 1, channel.id);
  Db::BindText(upsertChannel_, 2, channel.name);
  sqlite3_bind_int(upsertChannel_, 3, static_cast<int>(channel.importance));
  Db::BindText(upsertChannel_, 4, channel.description);
  db_.Write(upsertChannel_);
  channels_.insert_or_assign(channel.id, channel);
}

void DesktopNotifications::CancelAll() {
  db_.Write(deleteAll_);
  kept_.clear();
  if (notifier_) notifier_->CloseAll();
  // With nothing kept, this puts nextDue_ back to UINT64_MAX.
  UpdateNextDue();
}

// Scheduled notifications stay. nextDue_ needs no update, because delivered ones do not count
// towards it.
void DesktopNotifications::CancelAllShown() {
  db_.Write(deleteDelivered_);
  std::erase_if(kept_, [](const Kept& k) { return k.delivered; });
  if (notifier_) notifier_->CloseAll();
}

// Returns the database's row id, by which Status, Replace and Cancel find the notification later.
// When the write fails it returns 0 and keeps nothing in memory.
int64_t DesktopNotifications::Send(const Notification& notification, const std::string& channelId) {
  BindNotification(insert_, notification, channelId);
  if (!db_.Write(insert_)) return 0;
  // The row id has to be read before anything else is inserted on this connection.
  Kept k{.id = sqlite3_last_insert_rowid(db_.Handle()),
         .channel = channelId,
         .notification = notification,
         .delivered = false};
  // A fire time beyond kMaxTicks is kept as kMaxTicks, the same limit that Replace applies.
  k.notification.fireTime = std::min(k.notification.fireTime, LocalClock::kMaxTicks);
  kept_.push_back(std::move(k));
  UpdateNextDue();
  return kept_.back().id;
}

NotificationStatus DesktopNotifications::Status(int64_t id) const {
  for (const Kept& k : kept_)
    if (k.id == id)
      return k.delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
  return NotificationStatus::Unknown;
}

// The pointer leads into kept_, so it is good only until a notification is added or removed.
DesktopNotifications::Kept* DesktopNotifications::Find(int64_t id) {
  for (Kept& k : kept_)
    if (k.id == id) return &k;
  return nullptr;
}

void DesktopNotifications::Replace(int64_t id, const Notification& notification,
                                   const std::string& channelId) {
  Kept* k = Find(id);
  // Unknown and already delivered notifications are left alone; the delivered = 0 condition in
  // replace_ holds the file to the same rule.
  if (!k || k->delivered) return;
  BindNotification(replace_, notification, channelId);
  sqlite3_bind_int64(replace_, 7, id);
  db_.Write(replace_);
  k->channel = channelId;
  k->notification = notification;
  k->notification.fireTime = std::min(k->notification.fireTime, LocalClock::kMaxTicks);
  UpdateNextDue();
}

// Takes scheduled and delivered notifications alike. nextDue_ is recomputed because the cancelled
// one may have been the earliest.
void DesktopNotifications::Cancel(int64_t id) {
  sqlite3_bind_int64(deleteOne_, 1, id);
  db_.Write(deleteOne_);
  std::erase_if(kept_, [id](const Kept& k) { return k.id == id; });
  if (notifier_) notifier_->Close(id);
  UpdateNextDue();
}

void DesktopNotifications::LateUpdate() {
  const uint64_t now = clock_.Now();
  if (now >= nextDue_) ShowDue(now);
}

// Walks all of kept_, since fire times are in no particular order there. With undelivered fire
// times 10, 20 and 30 and now at 20, the first two are marked and shown, and nextDue_ becomes 30.
void DesktopNotifications::ShowDue(uint64_t now) {
  for (Kept& k : kept_) {
    if (k.delivered || k.notification.fireTime > now) continue;
    sqlite3_bind_int64(markDelivered_, 1, k.id);
    db_.Write(markDelivered_);
    // Marked in memory even if the file refused it, so a due notification is shown once.
    k.delivered = true;
    if (!notifier_) continue;
    // The channel is looked up only now, so a channel registered again after Send gives its newer
    // importance. One that is not registered counts as Default.
    const auto channel = channels_.find(k.channel);
    notifier_->Show(
        k.id, k.notification.title, k.notification.text,
        channel == channels_.end() ? NotificationImportance::Default : channel->second.importance);
  }
  UpdateNextDue();
}

// Has to run after each change that adds, moves, delivers or removes a scheduled notification; a
// stale value that is too late would delay the showing.
void DesktopNotifications::UpdateNextDue() {
  nextDue_ = UINT64_MAX;
  for (const Kept& k : kept_)
    if (!k.delivered) nextDue_ = std::min(nextDue_, k.notification.fireTime);
}

}  // namespace plk
