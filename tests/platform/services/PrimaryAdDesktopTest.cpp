/*
 * Checks what the game sees of the primary ad network: a load is asked for and answered by an
 * event, a show uses up the loaded video, and the way the video ends decides which events follow.
 * Events are held until a frame or a direct DeliverEvents call hands them to the receiver named
 * with SetEventReceiver. TakeEvents empties the receiver's log, so each check sees only what
 * arrived since the one before; leaving out a call would mix two steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdTestScene.h"
#include "platform/ui/InputRouter.h"

namespace plk {
namespace {

using Events = std::vector<std::string>;

// Started, loaded and delivered: a video is ready and the load's event has been taken.
void Ready(test::AdTestScene& s) {
  s.StartPrimary();
  s.primary.LoadRewardedVideo();
  s.Seconds(0.6);
  // A failed ASSERT returns from this helper only. The calling test is marked as failed but runs
  // on.
  ASSERT_EQ(s.TakeEvents(), Events{"LOADEDREWARDED"});
  ASSERT_TRUE(s.primary.IsRewardedVideoReady());
}

TEST(PrimaryAdDesktop, SendsItsEventsForOneVideoInTheDocumentedOrder) {
  // HIDDENREWARDED comes last in every case, and REWARDAPPROVEDINFO appears only where the result
  // is Finished, so a skipped or failed video earns nothing.
  const struct {
    const char* how;
    std::function<void(test::AdTestScene&)> end;
    Events events;  // after "SHOWNREWARDED"
    AdResult result;
  } cases[] = {
      {"watched to the end",
       [](test::AdTestScene& s) { s.Seconds(SimulatedVideo::kLength); },
       {"REWARDAPPROVEDINFO", "VIDEOSTOPPED", "HIDDENREWARDED"},
       AdResult::Finished},
      {"closed early",
       [](test::AdTestScene& s) {
         s.Seconds(2.0);
         EXPECT_EQ(s.presentation.input.PressControl(AdVideoOverlay::kCloseControl),
                   InputRouter::ControlPress::Pressed);
       },
       {"VIDEOSKIPPED", "HIDDENREWARDED"},
       AdResult::Skipped},
      {"ad finish",
       [](test::AdTestScene& s) { s.video.End(AdResult::Finished); },
       {"REWARDAPPROVEDINFO", "VIDEOSTOPPED", "HIDDENREWARDED"},
       AdResult::Finished},
      {"ad skip",
       [](test::AdTestScene& s) { s.video.End(AdResult::Skipped); },
       {"VIDEOSKIPPED", "HIDDENREWARDED"},
       AdResult::Skipped},
      {"ad fail",
       [](test::AdTestScene& s) { s.video.End(AdResult::Failed); },
       {"SHOWREWARDEDFAILED", "HIDDENREWARDED"},
       AdResult::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    test::AdTestScene s;
    Ready(s);
    s.primary.ShowRewardedVideo("Revive");
    EXPECT_FALSE(s.primary.IsRewardedVideoReady()) << "the video is used up";
    // The show is announced at a delivery, so this frame takes SHOWNREWARDED out of the way before
    // the ending adds its own events.
    s.Frame();
    EXPECT_EQ(s.TakeEvents(), Events{"SHOWNREWARDED"});
    c.end(s);
    s.Frames(2);
    EXPECT_EQ(s.TakeEvents(), c.events);
    ASSERT_EQ(s.video.Shown().size(), 1u);
    EXPECT_EQ(s.video.Shown()[0].kind, "Revive");
    EXPECT_EQ(s.video.Shown()[0].network, "primary");
    EXPECT_EQ(s.video.Shown()[0].result, c.result);
    EXPECT_FALSE(s.video.Playing());
    EXPECT_FALSE(s.video.Overlay().Showing());
    // The next video comes only when asked for.
    s.Seconds(1.0);
    // A second is longer than a load takes, so a video loading by itself, as the fallback
    // network's does, would be ready by now.
    EXPECT_FALSE(s.primary.IsRewardedVideoReady());
    s.primary.LoadRewardedVideo();
    s.Seconds(0.6);
    EXPECT_EQ(s.TakeEvents(), Events{"LOADEDREWARDED"});
  }
}

TEST(PrimaryAdDesktop, AVideoRunsItsLengthInUnscaledTimeWhileTheGameStandsStill) {
  test::AdTestScene s;
  Ready(s);
  s.primary.ShowRewardedVideo("Earn20");
  s.scene.Clock().SetTimeScale(0.0f);
  const double scaledAtShow = s.scene.Clock().Time();
  // Stops 0.1 s short of the end; the later 0.2 s step carries the video past it, which leaves a
  // few frames of rounding on both sides.
  s.Seconds(SimulatedVideo::kLength - 0.1);
  EXPECT_TRUE(s.video.Playing());
  EXPECT_NEAR(s.video.Overlay().Progress(),
              (SimulatedVideo::kLength - 0.1) / SimulatedVideo::kLength, 0.01);
  EXPECT_EQ(s.TakeEvents(), Events{"SHOWNREWARDED"});
  s.Seconds(0.2);
  EXPECT_FALSE(s.video.Playing());
  EXPECT_EQ(s.TakeEvents(), (Events{"REWARDAPPROVEDINFO", "VIDEOSTOPPED", "HIDDENREWARDED"}));
  EXPECT_EQ(s.scene.Clock().TimeScale(), 0.0f) << "the platform leaves the time scale to the game";
  // Exact equality is intended: with a time scale of 0, no scaled time at all may be added while
  // the video runs.
  EXPECT_EQ(s.scene.Clock().Time(), scaledAtShow);
}

TEST(PrimaryAdDesktop, LoadsAnswerAfterTheirTimeAsTheFillSays) {
  // The two bad keys fail for different reasons. One has 85 characters where 86 are needed; the
  // other has all 86, but one of them is a space.
  const struct {
    const char* what;
    AdFill fill;
    const char* key;
    bool initialises;
    const char* answer;
  } cases[] = {
      {"videos", AdFill::Always, test::AdTestScene::kGoodKey, true, "LOADEDREWARDED"},
      {"no videos", AdFill::Never, test::AdTestScene::kGoodKey, true, "LOADREWARDEDFAILED"},
      {"a key one short", AdFill::Always,
       "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-0123456789abcdefghijk",
       false, "LOADREWARDEDFAILED"},
      {"a key with a space", AdFill::Always,
       "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_ 0123456789abcdefghijkl",
       false, "LOADREWARDEDFAILED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::AdTestScene s(c.fill);
    // The key has to be set before Initialise, which is what accepts or refuses it.
    s.primary.SetSdkKey(c.key);
    EXPECT_EQ(s.primary.Initialise(), c.initialises);
    s.primary.SetEventReceiver(test::AdTestScene::kReceiverName);
    s.primary.LoadRewardedVideo();
    if (c.initialises) {
      s.primary.LoadRewardedVideo();  // a second request while loading changes nothing
      s.Seconds(AdLoader::kLoadSeconds - 0.1);
      EXPECT_TRUE(s.TakeEvents().empty());
    }
    // With a good key this takes the load from 0.1 s before its time to 0.1 s after. With a
    // refused key no time has passed yet, so the failure must arrive within these 0.2 s, sooner
    // than a real load would answer.
    s.Seconds(0.2);
    // A single event is expected, so the repeated request must not produce a second answer.
    EXPECT_EQ(s.TakeEvents(), Events{c.answer});
    // Wrapping one side in std::string compares the characters; two plain char pointers would
    // compare addresses.
    EXPECT_EQ(s.primary.IsRewardedVideoReady(), c.answer == std::string("LOADEDREWARDED"));
  }
}

TEST(PrimaryAdDesktop, EventsReachTheNamedReceiverOnlyWhenDelivered) {
  test::AdTestScene s;
  Ready(s);
  // The first show plays, the second finds no video ready: both are told at the next delivery,
  // never from inside the call.
  s.primary.ShowRewardedVideo("Earn20");
  s.primary.ShowRewardedVideo("Earn20");
  EXPECT_TRUE(s.TakeEvents().empty());
  s.primary.DeliverEvents();
  EXPECT_EQ(s.TakeEvents(), (Events{"SHOWNREWARDED", "SHOWREWARDEDFAILED"}));
  // Only the show that played is recorded; the refused one leaves no entry.
  EXPECT_EQ(s.video.Shown().size(), 1u);

  // What a handler asks for is answered at a later delivery, after the batch in hand.
  s.log->then = [&s](std::string_view ev) {
    // The request is made during the first event of the batch and no video is loaded, so it fails.
    // That failure must not slip in between the remaining two events, and comes with the next
    // DeliverEvents.
    if (ev == "REWARDAPPROVEDINFO") s.primary.ShowRewardedVideo("Earn20");
  };
  s.video.End(AdResult::Finished);
  s.primary.DeliverEvents();
  EXPECT_EQ(s.TakeEvents(), (Events{"REWARDAPPROVEDINFO", "VIDEOSTOPPED", "HIDDENREWARDED"}));
  s.log->then = nullptr;
  s.primary.DeliverEvents();
  EXPECT_EQ(s.TakeEvents(), Events{"SHOWREWARDEDFAILED"});

  // Events for a receiver that is inactive or not there are lost.
  s.log->Node().SetActive(false);
  s.primary.LoadRewardedVideo();
  s.Seconds(0.6);
  // The receiver is switched on again before its log is read, which shows that the event was
  // dropped and not kept for later. The load itself is unaffected, so the video is ready.
  s.log->Node().SetActive(true);
  EXPECT_TRUE(s.TakeEvents().empty());
  EXPECT_TRUE(s.primary.IsRewardedVideoReady());
  // No node has this name, so the events go nowhere, yet the video still plays.
  s.primary.SetEventReceiver("Someone Else");
  s.primary.ShowRewardedVideo("Gift");
  s.Frame();
  EXPECT_TRUE(s.TakeEvents().empty());
  EXPECT_TRUE(s.video.Playing());
}

TEST(PrimaryAdDesktop, FlakyLoadsFailAtRandomAndRepeatWithTheSeed) {
  // Returns one letter per load, L for loaded and F for failed. Each call builds a new scene, so
  // the seed is the only thing that can make two runs differ.
  const auto outcomes = [](uint64_t seed) {
    test::AdTestScene s(AdFill::Random, AdFill::Random, seed);
    s.StartPrimary();
    std::string seen;
    for (int i = 0; i < 40; ++i) {
      s.primary.LoadRewardedVideo();
      s.Seconds(0.6);
      const Events events = s.TakeEvents();
      EXPECT_EQ(events.size(), 1u);
      // The question mark keeps a missing event from being read as events[0] of an empty vector.
      seen += events.empty() ? '?' : (events[0] == "LOADEDREWARDED" ? 'L' : 'F');
      EXPECT_EQ(s.primary.IsRewardedVideoReady(), seen.back() == 'L');
      // A loaded video is shown and ended so that the next round starts with none ready. Its
      // events are thrown away, or they would break the next round's count of one.
      if (s.primary.IsRewardedVideoReady()) {
        s.primary.ShowRewardedVideo("Earn20");
        s.video.End(AdResult::Finished);
        s.Frame();
        s.TakeEvents();
      }
    }
    return seen;
  };
  const std::string first = outcomes(7);
  // Both letters must occur, or the fill was not random. The fixed seed makes the outcome the same
  // on each run of the test.
  EXPECT_NE(first.find('L'), std::string::npos) << first;
  EXPECT_NE(first.find('F'), std::string::npos) << first;
  EXPECT_EQ(outcomes(7), first);
  EXPECT_NE(outcomes(8), first);
}

}  // namespace
}  // namespace plk
