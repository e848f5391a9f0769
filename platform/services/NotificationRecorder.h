#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/NotificationService.h"

namespace plk {

// A notification service in memory for tests: it keeps what is sent, answers statuses from it,
// and lets the test play the device (deliver a notification, launch from one, switch the
// service off) and count the cancels the game asked for.
class NotificationRecorder final : public NotificationService {
 public:
  struct Sent {
    int64_t id = 0;
    std::string channel;
    Notification notification;
    NotificationStatus status = NotificationStatus::Scheduled;
  };

  void RegisterChannel(const NotificationChannel& channel) override;
  bool OpenedFromNotification() const override { return openedFromNotification_; }
  void CancelAll() override;
  void CancelAllShown() override;
  int64_t Send(const Notification& notification, const std::string& channelId) override;
  NotificationStatus Status(int64_t id) const override;
  void Replace(int64_t id, const Notification& notification, const std::string& channelId) override;
  void Cancel(int64_t id) override;

  // The device's side.
  void SetOpenedFromNotification(bool opened) { openedFromNotification_ = opened; }
  // While off, every status reads Unavailable.
  void SetAvailable(bool available) { available_ = available; }
  // Shows the notification of `id` now, whatever its fire time; false when none is scheduled.
  bool Deliver(int64_t id);

  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  // What is kept: scheduled and delivered, in the order sent.
  const std::vector<Sent>& Kept() const { return kept_; }
  int SendCount() const { return sendCount_; }
  int ReplaceCount() const { return replaceCount_; }
  int CancelAllCount() const { return cancelAllCount_; }
  int CancelAllShownCount() const { return cancelAllShownCount_; }

 private:
  Sent* Find(int64_t id);

  std::vector<NotificationChannel> channels_;  // latest registration of each id
  std::vector<Sent> kept_;
  int64_t lastId_ = 0;
  bool openedFromNotification_ = false;
  bool available_ = true;
  int sendCount_ = 0;
  int replaceCount_ = 0;
  int cancelAllCount_ = 0;
  int cancelAllShownCount_ = 0;
};

}  // namespace plk
