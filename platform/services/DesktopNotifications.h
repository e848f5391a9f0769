#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/services/NotificationService.h"

struct sqlite3_stmt;

namespace plk {

class Notifier;
class LocalClock;
class ServicesDb;

// Local notifications on the desktop: kept in services.sqlite3 with their channel, and shown by
// the desktop's notifier when the local clock reaches their fire time while the game runs (one
// that came due while it was closed is shown at the next start). Without a notifier (headless)
// a due notification is only marked delivered, which the state dump records. Reads are served
// from a copy kept in step with the file, so the frame's due check touches no disk.
class DesktopNotifications final : public NotificationService {
 public:
  struct Kept {
    int64_t id = 0;
    std::string channel;
    Notification notification;
    bool delivered = false;  // shown (or due, headless) and not cancelled since
  };

  // `notifier` may be null; `db`, `clock` and a given notifier outlive this service.
  DesktopNotifications(ServicesDb& db, const LocalClock& clock, Notifier* notifier);
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  void RegisterChannel(const NotificationChannel& channel) override;
  // The desktop's notifier has no way back into the game: clicking one only dismisses it.
  bool OpenedFromNotification() const override { return false; }
  void CancelAll() override;
  void CancelAllShown() override;
  int64_t Send(const Notification& notification, const std::string& channelId) override;
  NotificationStatus Status(int64_t id) const override;
  void Replace(int64_t id, const Notification& notification, const std::string& channelId) override;
  void Cancel(int64_t id) override;

  // Step 5 of every frame: shows what has come due.
  void LateUpdate() override;

  // Every notification kept, scheduled and delivered, in the order they were sent.
  const std::vector<Kept>& All() const { return kept_; }
  const std::map<std::string, NotificationChannel, std::less<>>& Channels() const {
    return channels_;
  }

 private:
  void Load();
  Kept* Find(int64_t id);
  void ShowDue(uint64_t now);
  void UpdateNextDue();
  void BindNotification(sqlite3_stmt* stmt, const Notification& n, const std::string& channel);

  ServicesDb& db_;
  const LocalClock& clock_;
  Notifier* notifier_;  // null: nothing is put on the screen
  sqlite3_stmt* upsertChannel_;
  sqlite3_stmt* insert_;
  sqlite3_stmt* replace_;
  sqlite3_stmt* markDelivered_;
  sqlite3_stmt* deleteOne_;
  sqlite3_stmt* deleteDelivered_;
  sqlite3_stmt* deleteAll_;
  std::vector<Kept> kept_;
  std::map<std::string, NotificationChannel, std::less<>> channels_;
  uint64_t nextDue_ = UINT64_MAX;  // earliest fire time still scheduled
};

}  // namespace plk
