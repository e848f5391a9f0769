#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/menus/FreeGiftManager.h"
#include "game/services/AD_Controller.h"
#include "platform/services/DesktopClock.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/SimulatedVideo.h"
#include "tests/game/GameSceneFixture.h"

namespace plk {
namespace {

using test::GameSceneFixture;
using Press = InputRouter::ControlPress;

constexpr uint64_t kSecond = LocalClock::kTicksPerSecond;
constexpr uint64_t kWait = 6ull * 3600ull * kSecond;

// A returning player's menu, with "LastGiftReceived" as given (empty: never set), and videos
// to watch when `ads` has them.
struct GiftScene : GameSceneFixture {
  explicit GiftScene(const std::string& lastGift = "", const AdSimulation& ads = NoVideos())
      : GameSceneFixture(1, ads) {
    MakeReturningPlayer();
    if (!lastGift.empty()) store->SetString("LastGiftReceived", lastGift);
    Load();
    Frames(1);
  }
  FreeGiftManager& Gift() const { return *refs.meta.gift; }
  uint64_t Now() const { return systems.clock->Now(); }
  uint64_t Stored() const { return std::stoull(store->GetString("LastGiftReceived")); }
  bool Ready() const { return Find("GiftReady") != nullptr; }
  bool Offers() const { return Find("GiftVideoOffer") != nullptr; }
};

std::string Ticks(uint64_t ticks) { return std::to_string(ticks); }

TEST(FreeGift, TheFirstStartBeginsTheWaitFromNowAndSchedulesNothing) {
  GiftScene s;
  EXPECT_LE(s.Stored(), s.Now());
  EXPECT_GT(s.Stored() + kSecond, s.Now());
  EXPECT_FALSE(s.Ready());
  EXPECT_EQ(s.Label("GiftTimerText"), "6 : 00 : 00");
  EXPECT_TRUE(s.systems.notifications->All().empty());
}

TEST(FreeGift, AStartWithAGiftWaitingShowsItReadyAndSchedulesOneReminderForADayLater) {
  GiftScene s(Ticks(DesktopClock::SystemLocalTicks() - kWait - 60 * kSecond));
  EXPECT_TRUE(s.Ready());
  EXPECT_EQ(s.Find("GiftTimerText"), nullptr);
  EXPECT_EQ(s.Find("GiftVideoOffer"), nullptr);
  const auto& kept = s.systems.notifications->All();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].notification.title, "Free Gift Ready");
  EXPECT_EQ(kept[0].notification.text, "Come and Play! We are waiting for you.");
  EXPECT_EQ(kept[0].channel, "channel_id");
  EXPECT_FALSE(kept[0].delivered);
  const uint64_t day = 24ull * 3600ull * kSecond;
  EXPECT_LE(kept[0].notification.fireTime, s.Now() + day);
  EXPECT_GT(kept[0].notification.fireTime + kSecond, s.Now() + day);

  // The next start with the gift still waiting replaces the reminder rather than adding one.
  s.Load();
  s.Frames(1);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_GT(kept[0].notification.fireTime + kSecond, s.Now() + day);
  EXPECT_EQ(s.systems.notifications->Channels().at("channel_id").name, "Gift");
}

TEST(FreeGift, TheGiftIsReadyOnlyOnceTheFullWaitIsStrictlyOver) {
  GiftScene s;
  FreeGiftManager& gift = s.Gift();
  const uint64_t now = s.Now();
  const struct {
    uint64_t last;
    bool ready;
  } cases[] = {
      {now - kWait, false},           // exactly the full wait
      {now - kWait - kSecond, true},  // a second past it
      {now - kWait + kSecond, false},
      // A clock set back before the last gift: no time has passed, not a wrapped difference.
      {now + 3600 * kSecond, false},
  };
  for (const auto& c : cases) {
    gift.lastGiftReceived = c.last;
    EXPECT_EQ(gift.IsGiftReady(), c.ready) << now - c.last;
  }
}

TEST(FreeGift, TakingTheGiftPaysFortyShowsTheNoticeAndRestartsTheWait) {
  GiftScene s(Ticks(DesktopClock::SystemLocalTicks() - kWait - kSecond));
  ASSERT_TRUE(s.Ready());
  ASSERT_EQ(s.Press("GiftButton"), Press::Pressed);
  EXPECT_EQ(s.store->GetInt("Diamond"), 40);
  EXPECT_EQ(s.Stored(), s.Now());
  EXPECT_NE(s.Find("GiftReceivedPanel"), nullptr);
  EXPECT_TRUE(s.Gift().giftReceived);
  EXPECT_EQ(s.Gift().executed, 0) << "the video offer opens";

  s.Frames(1);
  EXPECT_FALSE(s.Ready());
  EXPECT_EQ(s.Label("GiftTimerText"), "6 : 00 : 00");
  s.Press("GiftButton");
  EXPECT_EQ(s.store->GetInt("Diamond"), 40) << "a waiting gift's press pays nothing";

  // The player sets the clock back a day: the wait does not wrap into a ready gift, here or at
  // the next start.
  s.systems.clock->Move(-86400.0);
  s.Frames(1);
  EXPECT_EQ(s.Label("GiftTimerText"), "6 : 00 : 00");
  s.Load();
  s.Frames(1);
  EXPECT_FALSE(s.Ready());
  s.Press("GiftButton");
  EXPECT_EQ(s.store->GetInt("Diamond"), 40);

  s.Press("GiftReceivedCloseButton");
  EXPECT_EQ(s.Find("GiftReceivedPanel"), nullptr);
}

TEST(FreeGift, OnceAGiftIsTakenAVideoPaysAnotherAndASkippedOneWithdrawsTheOffer) {
  GiftScene s(Ticks(DesktopClock::SystemLocalTicks() - kWait - kSecond), AdSimulation{});
  ASSERT_TRUE(
      s.RunUntil([&s] { return AD_Controller::Instance(s.scene)->GiftVideoAdAvailable(); }, 2.0f));
  EXPECT_FALSE(s.Offers()) << "no offer before a gift is taken";
  s.Press("GiftButton");
  s.Frames(1);
  EXPECT_TRUE(s.Offers());
  EXPECT_EQ(s.Label("GiftTimerText"), "6 : 00 : 00");

  // A finished video pays a second gift and begins the wait again; the offer comes back.
  s.systems.clock->Move(600.0);
  ASSERT_EQ(s.Press("GiftButton"), Press::Pressed);
  s.Frames(1);
  ASSERT_TRUE(s.systems.adVideo->Playing());
  s.systems.adVideo->End(AdResult::Finished);
  s.Frames(1);
  EXPECT_EQ(s.store->GetInt("Diamond"), 80);
  EXPECT_EQ(s.Stored(), s.Gift().lastGiftReceived);
  ASSERT_TRUE(s.RunUntil([&s] { return s.Offers(); }, 2.0f));

  // A skipped one pays nothing, and the offer stays away until the next gift.
  s.Press("GiftButton");
  s.Frames(1);
  ASSERT_TRUE(s.systems.adVideo->Playing());
  s.systems.adVideo->End(AdResult::Skipped);
  s.Seconds(1.0f);
  EXPECT_EQ(s.store->GetInt("Diamond"), 80);
  EXPECT_FALSE(s.Offers());
  s.Press("GiftButton");
  s.Frames(1);
  EXPECT_FALSE(s.systems.adVideo->Playing()) << "the withdrawn offer's press does nothing";

  // After a reload the offer is absent until a gift is taken again.
  s.Load();
  s.Seconds(1.0f);
  EXPECT_FALSE(s.Offers());
}

TEST(FreeGift, AStoredTimeThatIsNoNumberRestartsTheWaitFromNow) {
  for (const char* stored : {"soon", "-5", "12abc", " 42", "99999999999999999999999"}) {
    GiftScene s(stored);
    EXPECT_FALSE(s.Ready()) << stored;
    EXPECT_EQ(s.Stored(), s.Gift().lastGiftReceived) << stored;
    EXPECT_GT(s.Stored() + kSecond, s.Now()) << stored;
    EXPECT_EQ(s.Label("GiftTimerText"), "6 : 00 : 00") << stored;
  }
}

TEST(FreeGift, TheCountdownFollowsTheClockOnTheFrameItMoves) {
  GiftScene s;
  ASSERT_EQ(s.Label("GiftTimerText"), "6 : 00 : 00");
  const struct {
    double move;  // seconds the clock moves on before the frame
    const char* text;
  } steps[] = {
      {61.0, "5 : 58 : 59"},          {0.1, "5 : 58 : 59"}, {3599.0, "4 : 59 : 00"},
      {-7200.0, "6 : 00 : 00"},  // set back before the last gift: the wait starts again
      {7200.0 + 59.0, "3 : 59 : 01"},
  };
  for (const auto& step : steps) {
    s.systems.clock->Move(step.move);
    s.Frames(1);
    EXPECT_EQ(s.Label("GiftTimerText"), step.text) << step.move;
  }
}

// A last gift later than the clock, whether the clock was set back or the stored value is past
// any date it shows, starts the wait again from now, written once: the gift is neither paid at once
// nor held until the clock catches up.
TEST(FreeGift, AStoredTimeAheadOfTheClockRestartsTheWaitFromNow) {
  const uint64_t now = DesktopClock::SystemLocalTicks();
  const struct {
    const char* name;
    std::string stored;
  } cases[] = {
      {"an hour ahead", Ticks(now + 3600 * kSecond)},
      {"three years ahead", Ticks(now + 3ull * 365ull * 86400ull * kSecond)},
      {"past the clock's last tick", "3155378976000000000"},
      {"the largest count", "18446744073709551615"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GiftScene s(c.stored);
    EXPECT_FALSE(s.Ready());
    EXPECT_EQ(s.Label("GiftTimerText"), "6 : 00 : 00");
    const uint64_t restarted = s.Stored();
    EXPECT_LE(restarted, s.Now());
    EXPECT_GT(restarted + kSecond, s.Now());
    s.systems.clock->Move(61.0);
    s.Frames(1);
    EXPECT_EQ(s.Label("GiftTimerText"), "5 : 58 : 59");
    EXPECT_EQ(s.Stored(), restarted) << "written once";
  }
}

// Taken with the clock three years ahead, the gift's wait counts from the corrected clock.
TEST(FreeGift, AGiftTakenWithTheClockAheadWaitsTheFullWaitOnceTheClockIsCorrected) {
  GiftScene s(Ticks(DesktopClock::SystemLocalTicks() - kWait - kSecond));
  const double threeYears = 3.0 * 365.0 * 86400.0;
  s.systems.clock->Move(threeYears);
  ASSERT_EQ(s.Press("GiftButton"), Press::Pressed);
  EXPECT_EQ(s.store->GetInt("Diamond"), 40);
  s.systems.clock->Move(-threeYears);
  s.Frames(1);
  EXPECT_EQ(s.Label("GiftTimerText"), "6 : 00 : 00");
  s.systems.clock->Move(3600.0);
  s.Frames(1);
  EXPECT_EQ(s.Label("GiftTimerText"), "5 : 00 : 00");
  // The next start finds the corrected wait, not a gift.
  s.Load();
  s.Frames(1);
  EXPECT_FALSE(s.Ready());
  EXPECT_EQ(s.Label("GiftTimerText"), "5 : 00 : 00");
}

TEST(FreeGift, TheCountdownRoundsTheRemainingTimeOnceAndSplitsIt) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {3725.4f, "1 : 02 : 05"},  {3779.6f, "1 : 03 : 00"}, {59.5f, "0 : 01 : 00"},
      {21600.0f, "6 : 00 : 00"}, {0.4f, "0 : 00 : 00"},    {36000.0f, "10 : 00 : 00"},
  };
  for (const auto& c : cases) {
    char text[32];
    FreeGiftManager::FormatCountdown(c.seconds, text);
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace plk
