/*
 * Drives the notification service with a scripted clock. Send and Replace write to the store,
 * LateUpdate compares fire times with the clock and marks the due ones delivered, and reopening
 * the store shows what outlives a restart. The last two tests take away the data folder and the
 * session bus and expect one line on stderr while the service carries on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/services/DesktopNotifications.h"
#include "platform/services/DesktopNotifier.h"
#include "platform/services/ServicesDb.h"
#include "tests/support/ScriptedClock.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

constexpr uint64_t kHour = 3600 * LocalClock::kTicksPerSecond;
// A fixed start, so that no result depends on the machine's own clock.
constexpr uint64_t kNow = 638'000'000'000'000'000;

Notification Gift(uint64_t fireTime, std::string title = "Free Gift Ready") {
  return {.title = std::move(title),
          .text = "Come and Play! We are waiting for you.",
          .fireTime = fireTime,
          .smallIcon = "icon_1",
          .largeIcon = "icon_0"};
}

// The service over services.sqlite3 in a fresh folder, reopened as a restart of the game would.
class DesktopNotificationsTest : public testing::Test {
 protected:
  DesktopNotificationsTest() { Open(); }

  // The service refers to the store, so it goes first, and the old store is closed before the same
  // folder is opened again. The clock is left alone: time runs on across the restart.
  void Open() {
    service_.reset();
    db_.reset();
    db_.emplace(dir_.Path());
    service_.emplace(*db_, clock_, nullptr);
  }
  DesktopNotifications& Service() { return *service_; }

  testing_support::TempDir dir_;
  ScriptedClock clock_{kNow};
  std::optional<ServicesDb> db_;
  std::optional<DesktopNotifications> service_;
};

TEST_F(DesktopNotificationsTest, ScheduledOnesAreKeptAcrossARestartAndFireWhenDue) {
  // A memory store would lose everything at the Open below, so the restart checks need a real one.
  EXPECT_FALSE(db_->InMemory());
  // Sent before its channel is registered: accepted all the same.
  const int64_t id = Service().Send(Gift(kNow + 24 * kHour), "channel_id");
  ASSERT_GT(id, 0);
  Service().RegisterChannel({.id = "channel_id",
                             .name = "Gift",
                             .importance = NotificationImportance::High,
                             .description = "Generic notifications"});
  EXPECT_EQ(Service().Status(id), NotificationStatus::Scheduled);

  Open();
  ASSERT_EQ(Service().All().size(), 1u);
  // A reference, not a copy: it must not be read after the next Open, which destroys the service
  // it came from.
  const DesktopNotifications::Kept& kept = Service().All().front();
  EXPECT_EQ(kept.id, id);
  EXPECT_EQ(kept.channel, "channel_id");
  EXPECT_EQ(kept.notification.title, "Free Gift Ready");
  EXPECT_EQ(kept.notification.text, "Come and Play! We are waiting for you.");
  EXPECT_EQ(kept.notification.fireTime, kNow + 24 * kHour);
  EXPECT_EQ(kept.notification.largeIcon, "icon_0");
  EXPECT_EQ(Service().Channels().at("channel_id").importance, NotificationImportance::High);

  // Due at its fire time exactly, not a tick before.
  clock_.Move(24 * 3600 - 1e-7);
  // Moving the clock changes no status by itself; a notification fires in LateUpdate.
  Service().LateUpdate();
  EXPECT_EQ(Service().Status(id), NotificationStatus::Scheduled);
  clock_.Move(1e-7);
  Service().LateUpdate();
  EXPECT_EQ(Service().Status(id), NotificationStatus::Delivered);
  // Delivery is stored as well, so a restart does not make the notification scheduled again.
  Open();
  EXPECT_EQ(Service().Status(id), NotificationStatus::Delivered);
}

TEST_F(DesktopNotificationsTest, SettingTheClockForwardFiresAndBackDoesNotUndo) {
  const int64_t soon = Service().Send(Gift(kNow + kHour), "channel_id");
  const int64_t later = Service().Send(Gift(kNow + 5 * kHour), "channel_id");
  // Two hours on, the one due after one hour fires and the one due after five does not.
  clock_.Move(2 * 3600);
  Service().LateUpdate();
  EXPECT_EQ(Service().Status(soon), NotificationStatus::Delivered);
  EXPECT_EQ(Service().Status(later), NotificationStatus::Scheduled);
  // The clock now stands eight hours before kNow, earlier than both fire times, yet the delivered
  // one keeps its status.
  clock_.Move(-10 * 3600);
  Service().LateUpdate();
  EXPECT_EQ(Service().Status(soon), NotificationStatus::Delivered);
  EXPECT_EQ(Service().Status(later), NotificationStatus::Scheduled);
}

TEST_F(DesktopNotificationsTest, ReplaceChangesOnlyAScheduledOne) {
  const int64_t id = Service().Send(Gift(kNow + kHour), "channel_id");
  // Title, fire time and channel change under the same id. Reopening before the checks proves that
  // the change reached the store and added no second entry.
  Service().Replace(id, Gift(kNow + 3 * kHour, "Still waiting"), "other");
  Open();
  ASSERT_EQ(Service().All().size(), 1u);
  EXPECT_EQ(Service().All().front().notification.title, "Still waiting");
  EXPECT_EQ(Service().All().front().channel, "other");

  // Past the old fire time of one hour but short of the new one; the further hour below reaches
  // the three hours exactly.
  clock_.Move(2 * 3600);
  Service().LateUpdate();
  EXPECT_EQ(Service().Status(id), NotificationStatus::Scheduled);  // moved to three hours
  clock_.Move(3600);
  Service().LateUpdate();
  ASSERT_EQ(Service().Status(id), NotificationStatus::Delivered);
  // Once delivered, a notification is fixed: this call changes neither its title nor its status
  // and does not schedule it again.
  Service().Replace(id, Gift(kNow + 9 * kHour, "Too late"), "channel_id");
  EXPECT_EQ(Service().All().front().notification.title, "Still waiting");
  EXPECT_EQ(Service().Status(id), NotificationStatus::Delivered);
}

TEST_F(DesktopNotificationsTest, CancelsRemoveWhatTheySayAndIdsAreNeverReused) {
  // A fire time equal to the present is already due, so the first LateUpdate delivers this one and
  // leaves the other two.
  const int64_t shown = Service().Send(Gift(kNow), "channel_id");
  const int64_t waiting = Service().Send(Gift(kNow + kHour), "channel_id");
  const int64_t third = Service().Send(Gift(kNow + 2 * kHour), "channel_id");
  Service().LateUpdate();
  ASSERT_EQ(Service().Status(shown), NotificationStatus::Delivered);

  // Takes away only what was delivered. The scheduled ones stay until they are cancelled by id or
  // by CancelAll.
  Service().CancelAllShown();
  EXPECT_EQ(Service().Status(shown), NotificationStatus::Unknown);
  EXPECT_EQ(Service().Status(waiting), NotificationStatus::Scheduled);
  Service().Cancel(waiting);
  EXPECT_EQ(Service().Status(waiting), NotificationStatus::Unknown);
  EXPECT_EQ(Service().Status(third), NotificationStatus::Scheduled);

  // A cancelled notification never fires, and its id is not handed out again.
  clock_.Move(3 * 3600);
  // At three hours the third one, due at two, would fire in the next LateUpdate, so the cancel has
  // to come before it.
  Service().CancelAll();
  Service().LateUpdate();
  EXPECT_TRUE(Service().All().empty());
  // The list is empty here, so an id counted from the entries still kept would start over; the new
  // id must still be above the last one given.
  const int64_t next = Service().Send(Gift(kNow), "channel_id");
  EXPECT_GT(next, third);
  Open();
  ASSERT_EQ(Service().All().size(), 1u);
  EXPECT_EQ(Service().All().front().id, next);
  EXPECT_EQ(Service().Status(0), NotificationStatus::Unknown);
}

// A damaged file is moved aside instead (ServicesDbTest.cpp).
TEST(ServicesDb, AFolderThatCannotBeMadeGivesAMemoryStoreWithOneLine) {
  testing_support::TempDir dir;
  // A regular file stands where a parent folder is needed, so the data folder below it cannot be
  // created.
  testing_support::WriteText(dir / "taken", "a file where the folder would go");
  testing::internal::CaptureStderr();
  ServicesDb db(dir / "taken" / "data");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(db.InMemory());
  EXPECT_NE(err.find("services store"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;

  // The services still work for this run.
  ScriptedClock clock(kNow);
  DesktopNotifications service(db, clock, nullptr);
  const int64_t id = service.Send(Gift(kNow + kHour), "channel_id");
  EXPECT_EQ(service.Status(id), NotificationStatus::Scheduled);
}

TEST(DesktopNotifier, WithoutASessionBusItFailsOnceQuietlyAndTheServiceGoesOn) {
  // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
  // saved is only tested for null.
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string savedAddress = saved ? saved : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/plinkora-bus", 1);
  {
    ServicesDb db({});
    ScriptedClock clock(kNow);
    DesktopNotifier notifier("Plinkora test");
    DesktopNotifications service(db, clock, &notifier);
    // The two fall due in separate LateUpdate calls, so the notifier fails twice, and the single
    // newline checked below shows that only one failure is reported.
    const int64_t first = service.Send(Gift(kNow), "channel_id");
    const int64_t second = service.Send(Gift(kNow + kHour), "channel_id");
    testing::internal::CaptureStderr();
    service.LateUpdate();
    clock.Move(3600);
    service.LateUpdate();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("desktop notifications cannot be shown"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    // Delivered means that the fire time was reached, not that the desktop showed anything.
    EXPECT_EQ(service.Status(first), NotificationStatus::Delivered);
    EXPECT_EQ(service.Status(second), NotificationStatus::Delivered);
  }
  // Later tests share this environment, so an address that was not set is removed, not left empty.
  // The block above uses EXPECT throughout, since a failing ASSERT would return before this point.
  if (saved)
    setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress.c_str(), 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace plk
