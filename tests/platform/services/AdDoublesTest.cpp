/*
 * Runs the two ad doubles without a game around them. Commands are logged as text in call order,
 * while answers wait in the double until DeliverEvents hands them to the scene's receiver or to
 * the callback given to Show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdTestScene.h"
#include "tests/support/FallbackAdDouble.h"
#include "tests/support/PrimaryAdDouble.h"

namespace plk {
namespace {

TEST(AdDoubles, RecordCallsAndAnswerOnlyWhenDelivering) {
  test::AdTestScene s;
  PrimaryAdDouble primary(s.scene);
  primary.SetSdkKey("key");
  primary.initialiseSucceeds = false;
  EXPECT_FALSE(primary.Initialise());
  primary.SetConsent("true");
  primary.SetEventReceiver(test::AdTestScene::kReceiverName);
  primary.ready = true;
  EXPECT_TRUE(primary.IsRewardedVideoReady());
  primary.ShowRewardedVideo("Revive");
  // The show uses up the ready video, so a second show needs ready set again.
  EXPECT_FALSE(primary.IsRewardedVideoReady());
  // The failed Initialise is logged too, while the two IsRewardedVideoReady queries leave no
  // entry.
  EXPECT_EQ(primary.calls,
            (std::vector<std::string>{"SetSdkKey key", "Initialise", "SetConsent true",
                                      "SetEventReceiver Ad Events", "ShowRewardedVideo Revive"}));
  primary.Send("REWARDAPPROVEDINFO;amount=1");
  EXPECT_TRUE(s.log->events.empty());
  primary.DeliverEvents();
  EXPECT_EQ(s.log->events, std::vector<std::string>{"REWARDAPPROVEDINFO;amount=1"});

  FallbackAdDouble fallback;
  fallback.readyPlacements = {"giftVideoAd"};
  EXPECT_TRUE(fallback.Initialise("1234567", true));
  EXPECT_FALSE(fallback.IsReady("reviveVideoAd"));
  std::vector<AdResult> results;
  const auto record = [&results](AdResult r) { results.push_back(r); };
  fallback.Show("reviveVideoAd", record);
  fallback.Show("giftVideoAd", record);
  EXPECT_EQ(fallback.Showing(), "giftVideoAd");
  fallback.Complete(AdResult::Skipped);
  EXPECT_TRUE(results.empty());
  fallback.DeliverEvents();
  // The placement that was not ready fails without a Complete, and its answer comes first because
  // its Show did.
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Skipped}));
  EXPECT_EQ(fallback.calls, (std::vector<std::string>{"Initialise 1234567 test",
                                                      "Show reviveVideoAd", "Show giftVideoAd"}));
}

}  // namespace
}  // namespace plk
