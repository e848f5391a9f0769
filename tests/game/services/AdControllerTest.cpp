#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/services/AD_Controller.h"
#include "game/services/AdEventHandling.h"
#include "game/services/ServiceEvents.h"
#include "platform/engine/Scene.h"
#include "platform/services/AdSettings.h"
#include "tests/support/FallbackAdDouble.h"
#include "tests/support/PrimaryAdDouble.h"

namespace plk {
namespace {

using Kind = AD_Controller::RewardAdType;

// Hears the controller's rewards, as the game's payers do.
struct Payments final : Component {
  // Kinds in the order their events arrived. Comparing the whole list catches a wrong kind and a
  // second payment alike.
  std::vector<Kind> paid;
  void Created() override {
    SceneEvents& events = GetScene().Events();
    events.Subscribe(*this, &Payments::Earn20);
    events.Subscribe(*this, &Payments::Earn2x);
    events.Subscribe(*this, &Payments::Revive);
    events.Subscribe(*this, &Payments::Gift);
  }
  void Earn20(const Earn20Rewarded&) { paid.push_back(Kind::Earn20); }
  void Earn2x(const Earn2xRewarded&) { paid.push_back(Kind::Earn2x); }
  void Revive(const ReviveRewarded&) { paid.push_back(Kind::Revive); }
  void Gift(const GiftRewarded&) { paid.push_back(Kind::Gift); }
};

// The controller on its own object, as the game scene builds it, over the two scriptable network
// doubles. Every load of build index 0 brings a new copy, as a reload of the game scene does.
struct AdScene {
  static constexpr const char* kKey =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-0123456789abcdefghijkl";

  // The casts back to the doubles hold because each system was created as that double in the same
  // expression. The settings go in before the load, so they are there when the controller starts.
  AdScene()
      : primary(static_cast<PrimaryAdDouble&>(
            scene.AddSystem<PrimaryAdNetwork>(std::make_unique<PrimaryAdDouble>(scene)))),
        fallback(static_cast<FallbackAdDouble&>(
            scene.AddSystem<FallbackAdNetwork>(std::make_unique<FallbackAdDouble>()))) {
    scene.AddSystem(std::make_unique<AdSettings>(kKey, "1234567"));
    // Runs again at each load and captures this, so `payments` then points to the newest listener,
    // whose list is empty.
    scene.RegisterScene(0, [this](Scene& s) {
      SceneNode* node = s.CreateNode("Ad Controller");
      node->AddComponent<AD_Controller>();
      node->AddComponent<AdEventHandling>();
      payments = s.CreateNode("Payments")->AddComponent<Payments>();
    });
    scene.LoadScene(0);
    Frame();
  }

  // A frame; the networks answer in its step 1.
  void Frame() { scene.RunFrame(1.0f / 60.0f); }
  // `ev` from the primary network, delivered at the next frame.
  void Event(const char* ev) {
    primary.Send(ev);
    Frame();
  }
  AD_Controller& Ad() const { return *AD_Controller::Instance(scene); }
  float TimeScale() { return scene.Clock().TimeScale(); }
  int Loads() const {
    return static_cast<int>(
        std::count(primary.calls.begin(), primary.calls.end(), std::string("LoadRewardedVideo")));
  }
  void Play(Kind kind) {
    switch (kind) {
      case Kind::Earn20:
        Ad().PlayRewardedVideoAd();
        break;
      case Kind::Earn2x:
        Ad().Play2XRewardedVideoAd();
        break;
      case Kind::Revive:
        Ad().PlayRevivePlayerAd();
        break;
      case Kind::Gift:
        Ad().PlayGiftVideoAd();
        break;
    }
  }
  void AllPlacementsReady() {
    fallback.readyPlacements = {"rewardedVideo", "rewardedVideoEarn2x", "reviveVideoAd",
                                "giftVideoAd"};
  }

  // Declared before the two references because members are initialised in this order and both are
  // bound through scene.AddSystem.
  Scene scene;
  PrimaryAdDouble& primary;
  FallbackAdDouble& fallback;
  Handle<Payments> payments;
};

constexpr Kind kKinds[] = {Kind::Earn20, Kind::Earn2x, Kind::Revive, Kind::Gift};

TEST(AdController, StartsBothNetworksFromTheSettingsAndAsksForAVideo) {
  AdScene s;
  // This single start-up call is why a later test takes a log of size 1 to mean that nothing was
  // shown.
  EXPECT_EQ(s.fallback.calls, std::vector<std::string>{"Initialise 1234567"});
  EXPECT_EQ(s.primary.calls,
            (std::vector<std::string>{std::string("SetSdkKey ") + AdScene::kKey, "Initialise",
                                      "SetConsent true", "LoadRewardedVideo",
                                      "SetEventReceiver Ad Controller"}));
}

TEST(AdController, ThePrimaryNetworkIsAlwaysTriedFirstAndEveryPlayPausesTheGame) {
  for (const Kind kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    // A new scene for each kind, so no flag or stopped clock carries over from the last one.
    AdScene s;
    s.AllPlacementsReady();
    // Both networks could serve the request, so the choice tested is the controller's own.
    s.primary.ready = true;
    s.Play(kind);
    EXPECT_EQ(s.Ad().rewardAdType, kind);
    EXPECT_TRUE(s.Ad().VideoAdPlaying());
    EXPECT_TRUE(s.Ad().RewardAdPlaying());
    EXPECT_EQ(s.Ad().reviveVideoAdPlaying, kind == Kind::Revive);
    EXPECT_EQ(s.TimeScale(), 0.0f);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the call's text open.
    EXPECT_EQ(s.primary.calls.back().rfind("ShowRewardedVideo", 0), 0u);
    EXPECT_EQ(s.fallback.calls.size(), 1u) << "no placement was shown";
  }
}

TEST(AdController, TheFallbackOnlyPlaysPassAReadyPrimaryVideoBy) {
  const struct {
    void (AD_Controller::*play)();
    Kind kind;
    const char* placement;
  } cases[] = {{&AD_Controller::FallbackRevivePlayerAd, Kind::Revive, "reviveVideoAd"},
               {&AD_Controller::Fallback2XRewardedVideoAd, Kind::Earn2x, "rewardedVideoEarn2x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    AdScene s;
    s.AllPlacementsReady();
    s.primary.ready = true;
    (s.Ad().*c.play)();
    EXPECT_EQ(s.Ad().rewardAdType, c.kind);
    EXPECT_EQ(s.fallback.Showing(), c.placement);
    EXPECT_TRUE(std::none_of(s.primary.calls.begin(), s.primary.calls.end(), [](const auto& call) {
      return call.starts_with("ShowRewardedVideo");
    }));
  }
}

TEST(AdController, ARequestWithNothingReadySetsOnlyTheKindAndALaterApprovalPaysIt) {
  for (const Kind kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    AdScene s;
    s.Event("REWARDAPPROVEDINFO");
    EXPECT_TRUE(s.payments->paid.empty()) << "nothing was asked for yet";
    s.Play(kind);
    EXPECT_EQ(s.Ad().rewardAdType, kind);
    EXPECT_FALSE(s.Ad().VideoAdPlaying());
    EXPECT_FALSE(s.Ad().RewardAdPlaying());
    EXPECT_FALSE(s.Ad().reviveVideoAdPlaying);
    EXPECT_EQ(s.TimeScale(), 1.0f);
    EXPECT_EQ(s.fallback.Showing(), "");
    // The approval pays the kind asked for last, with no video marked playing, once per request;
    // each asks for the next video.
    const int loads = s.Loads();
    s.Event("REWARDAPPROVEDINFO");
    s.Event("REWARDAPPROVEDINFO");
    EXPECT_EQ(s.payments->paid, std::vector<Kind>{kind});
    EXPECT_EQ(s.Loads(), loads + 2);
    // A stop with nothing marked playing is ignored and asks for nothing.
    s.Event("VIDEOSTOPPED");
    EXPECT_EQ(s.Loads(), loads + 2);
  }
}

// The fallback's completion pays only a finished video; every ending clears the flags, and every
// kind but the revive gives the time back.
TEST(AdController, TheFallbackPaysAFinishedVideoOnceAndEveryEndingClearsTheFlags) {
  const AdResult results[] = {AdResult::Finished, AdResult::Skipped, AdResult::Failed};
  for (const Kind kind : kKinds) {
    for (const AdResult result : results) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " +
                   std::string(AdResultName(result)));
      AdScene s;
      // Only the fallback is made ready, which sends the request there.
      s.AllPlacementsReady();
      s.Play(kind);
      ASSERT_NE(s.fallback.Showing(), "");
      // A frame passes with the video open, to show that the pause holds through an update.
      s.Frame();
      EXPECT_EQ(s.TimeScale(), 0.0f);
      s.fallback.Complete(result);
      s.Frame();
      const std::vector<Kind> expected =
          result == AdResult::Finished ? std::vector<Kind>{kind} : std::vector<Kind>{};
      EXPECT_EQ(s.payments->paid, expected);
      EXPECT_FALSE(s.Ad().VideoAdPlaying());
      EXPECT_FALSE(s.Ad().RewardAdPlaying());
      EXPECT_FALSE(s.Ad().reviveVideoAdPlaying);
      // After a revive the clock still stands at 0, whatever the result was; the other three kinds
      // are back at 1.
      EXPECT_EQ(s.TimeScale(), kind == Kind::Revive ? 0.0f : 1.0f);
    }
  }
}

TEST(AdController, APrimaryVideoPaysOnceHoweverManyOfItsEventsSayItWasWatched) {
  AdScene s;
  s.primary.ready = true;
  s.Play(Kind::Earn2x);
  const int loads = s.Loads();
  s.Event("REWARDAPPROVEDINFO: placement rewardedVideo");
  EXPECT_EQ(s.payments->paid, std::vector<Kind>{Kind::Earn2x});
  EXPECT_EQ(s.TimeScale(), 1.0f);
  EXPECT_EQ(s.Loads(), loads + 1);
  s.Event("VIDEOSTOPPED");
  EXPECT_EQ(s.Loads(), loads + 1) << "an ignored stop asks for nothing";
  s.Event("REWARDAPPROVEDINFO");
  EXPECT_EQ(s.payments->paid, std::vector<Kind>{Kind::Earn2x});
  EXPECT_EQ(s.Loads(), loads + 2) << "every approval asks for the next video";
  s.Event("HIDDENREWARDED");
  EXPECT_EQ(s.Loads(), loads + 3);
  EXPECT_EQ(s.payments->paid, std::vector<Kind>{Kind::Earn2x});
  // The next video is paid again, by its stop alone.
  s.primary.ready = true;
  s.Play(Kind::Gift);
  s.Event("VIDEOSTOPPED");
  EXPECT_EQ(s.payments->paid, (std::vector<Kind>{Kind::Earn2x, Kind::Gift}));
}

// Closed early, the primary video says only that it was skipped and hidden: the game runs on (the
// revive's easing gives its time back), nothing is paid; a network that hides a watched video
// before its approval still pays it when the approval comes.
TEST(AdController, APrimaryVideoHiddenBeforeItsRewardLeavesNothingFrozenAndStaysOwed) {
  for (const Kind kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    AdScene s;
    s.primary.ready = true;
    s.Play(kind);
    s.Event("SHOWNREWARDED");
    s.Event("VIDEOSKIPPED");
    EXPECT_TRUE(s.Ad().VideoAdPlaying());
    s.Event("HIDDENREWARDED");
    EXPECT_TRUE(s.payments->paid.empty());
    EXPECT_FALSE(s.Ad().VideoAdPlaying());
    EXPECT_FALSE(s.Ad().RewardAdPlaying());
    EXPECT_FALSE(s.Ad().reviveVideoAdPlaying);
    EXPECT_EQ(s.TimeScale(), kind == Kind::Revive ? 0.0f : 1.0f);
    s.Event("VIDEOSTOPPED");
    EXPECT_TRUE(s.payments->paid.empty());
    s.Event("REWARDAPPROVEDINFO");
    s.Event("REWARDAPPROVEDINFO");
    EXPECT_EQ(s.payments->paid, std::vector<Kind>{kind});
    EXPECT_EQ(s.TimeScale(), kind == Kind::Revive ? 0.0f : 1.0f);
  }
}

TEST(AdController, APrimaryLoadFailureSendsAWaitingReviveOrDoubleRequestToTheFallback) {
  const struct {
    Kind kind;
    const char* placement;  // shown from the fallback; empty: none
  } cases[] = {{Kind::Revive, "reviveVideoAd"},
               {Kind::Earn2x, "rewardedVideoEarn2x"},
               {Kind::Earn20, ""},
               {Kind::Gift, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    AdScene s;
    s.Play(c.kind);
    // Made ready only after Play. Earlier, the request would have gone to the fallback at once and
    // none would be waiting when the load fails.
    s.AllPlacementsReady();
    s.Event("LOADREWARDEDFAILED");
    EXPECT_EQ(s.fallback.Showing(), c.placement);
    // An empty placement begins with the terminator, so this expects a video just for the two
    // kinds that name one.
    EXPECT_EQ(s.Ad().VideoAdPlaying(), *c.placement != '\0');
  }
  // A failure after a video was shown serves no one: nothing starts unasked.
  AdScene s;
  // A revive placement is ready, yet the primary has already shown and paid the revive, so the
  // failure must not start another video.
  s.AllPlacementsReady();
  s.primary.ready = true;
  s.Play(Kind::Revive);
  s.Event("REWARDAPPROVEDINFO");
  s.Event("LOADREWARDEDFAILED");
  EXPECT_EQ(s.fallback.Showing(), "");
  EXPECT_FALSE(s.Ad().VideoAdPlaying());
}

TEST(AdController, AReloadKeepsTheFirstControllerAndItsFlags) {
  AdScene s;
  s.primary.ready = true;
  // Leaves a video open across the reload, so there are set flags to keep.
  s.Play(Kind::Gift);
  AD_Controller* first = &s.Ad();
  // The builder adds a second controller. After one frame the first must still be the instance, at
  // the same address.
  s.scene.LoadScene(0);
  s.Frame();
  EXPECT_EQ(&s.Ad(), first);
  EXPECT_TRUE(first->VideoAdPlaying());
  EXPECT_EQ(first->rewardAdType, Kind::Gift);
  std::vector<AD_Controller*> live;
  s.scene.FindObjectsOfType(live);
  EXPECT_EQ(live, std::vector<AD_Controller*>{first}) << "the reload's copy is gone";
  // The kept handler still turns the video's events into its reward, heard in the new scene.
  s.Event("REWARDAPPROVEDINFO");
  EXPECT_EQ(s.payments->paid, std::vector<Kind>{Kind::Gift});
}

}  // namespace
}  // namespace plk
