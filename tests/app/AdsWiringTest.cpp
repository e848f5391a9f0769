/*
 * Checks how the ad networks, the video and the game services that InstallGameSystems puts in a
 * scene answer the game. The first test plays a rewarded video to each of three endings through
 * RouterInput, then reads the outcome from the events received and from the state dump. The second
 * lets an answer's handler ask for a scene load and checks when that load happens. In both,
 * answers arrive only as frames are run by hand, and the primary network's events go to a
 * component on the node named to SetEventReceiver.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameDump.h"
#include "app/GameSystems.h"
#include "app/RouterInput.h"
#include "app/StateDump.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AdSettings.h"
#include "platform/services/FallbackAdNetwork.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/PrimaryAdNetwork.h"
#include "platform/services/SimulatedVideo.h"

namespace plk {
namespace {

struct Events final : Component, PrimaryAdNetwork::Receiver {
  std::vector<std::string> got;
  void onAdEventReceived(std::string_view ev) override { got.emplace_back(ev); }
};

// The networks as the program installs them: found as the scene's systems, configured from the
// settings, answering in step 1, ended by the script's ad verbs and recorded in the dump.
TEST(AdsWiring, TheScriptsAdVerbsEndTheVideoAndTheDumpRecordsIt) {
  Scene scene;
  AdSimulation ads;
  // With no fill for the fallback, it initialises below and still never has a video, so the shows
  // go through the primary network.
  ads.fallback = AdFill::Never;
  const GameSystems systems = InstallGameSystems(scene, {}, {1080, 2340}, ads);
  RouterInput hands(*systems.input, systems.render->GetScreen(), systems.adVideo);
  StateDump dump;
  AddGameFields(dump, scene, systems);
  const auto frame = [&] { scene.RunFrame(1.0f / 60.0f); };

  const AdSettings* settings = scene.GetSystem<AdSettings>();
  PrimaryAdNetwork* primary = scene.GetSystem<PrimaryAdNetwork>();
  FallbackAdNetwork* fallback = scene.GetSystem<FallbackAdNetwork>();
  ASSERT_TRUE(settings && primary && fallback);
  EXPECT_EQ(primary, systems.primaryAds);
  Events* events = scene.CreateNode("Ad Events")->AddComponent<Events>();
  primary->SetSdkKey(settings->sdkKey);
  ASSERT_TRUE(primary->Initialise());
  // The receiver is found by its node's name, so this text must match the one given to CreateNode.
  primary->SetEventReceiver("Ad Events");
  primary->LoadRewardedVideo();
  ASSERT_TRUE(fallback->Initialise(settings->storeId, false));
  // 40 frames of 1/60 s give the load about 0.67 s to finish.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_TRUE(primary->IsRewardedVideoReady());
  EXPECT_FALSE(fallback->IsReady("rewardedVideo")) << "--ads primary: the fallback has none";

  const struct {
    ScriptedInput::AdEnding ending;
    // The event expected straight after SHOWNREWARDED, at index 1.
    const char* firstEvent;
  } endings[] = {
      {ScriptedInput::AdEnding::Skip, "VIDEOSKIPPED"},
      {ScriptedInput::AdEnding::Fail, "SHOWREWARDEDFAILED"},
      {ScriptedInput::AdEnding::Finish, "REWARDAPPROVEDINFO"},
  };
  // The order of the endings matters: the dump is searched below for Skipped, Failed and Finished
  // in this same order.
  for (const auto& e : endings) {
    primary->LoadRewardedVideo();
    for (int i = 0; i < 40; ++i) frame();
    // Drops the events of loading, so that index 0 is the first event of the show.
    events->got.clear();
    primary->ShowRewardedVideo("Earn20");
    frame();
    hands.EndAd(e.ending);
    frame();
    // Stops the test here when events are lacking, before the indexing below could read past the
    // end.
    ASSERT_GE(events->got.size(), 3u);
    EXPECT_EQ(events->got[0], "SHOWNREWARDED");
    EXPECT_EQ(events->got[1], e.firstEvent);
  }
  hands.EndAd(ScriptedInput::AdEnding::Finish);  // none plays: ignored

  const std::string json = dump.ToJson();
  // Matches the dump's text exactly, line breaks and indents included, and stops just before the
  // result's value. Reordering or reindenting these fields in the dump breaks the match.
  const std::string record = R"({
      "kind": "Earn20",
      "network": "primary",
      "result": ")";
  size_t at = 0;
  // Each search starts where the last record was found, so the three must stand in this order;
  // once one is missing, the later searches fail too.
  for (const char* result : {"Skipped", "Failed", "Finished"}) {
    at = json.find(record + result + "\"", at);
    EXPECT_NE(at, std::string::npos) << result << "\n" << json;
  }
  // No record may follow the Finished one, so the EndAd with nothing playing added none.
  EXPECT_EQ(json.find(record, at + 1), std::string::npos) << json;
}

// Counts the frames its scene ran, and hands the primary network's events to `onEvent`.
struct Witness final : Component, PrimaryAdNetwork::Receiver {
  // Points to a counter held by the test, which outlives the scene's nodes. It must be set before
  // the first frame, as EveryFrame does not check it.
  int* frames = nullptr;
  std::function<void(std::string_view)> onEvent;
  void EveryFrame() override { ++*frames; }
  void onAdEventReceived(std::string_view ev) override {
    // Events of the loading arrive before a handler is set, and calling an empty std::function
    // would throw.
    if (onEvent) onEvent(ev);
  }
};

// An answer whose handler reloads the scene: the load waits for the end of the frame that
// delivered the answer, which runs to its end on the old scene, for each kind of answer.
TEST(AdsWiring, AReloadAskedByAnAnswerWaitsForTheEndOfItsFrame) {
  struct Case {
    const char* answer;
    // Asks for an answer that calls `reload`, and brings it about.
    std::function<void(const GameSystems&, Witness&, const std::function<void()>& reload)> ask;
  };
  const Case cases[] = {
      {"fallback completion",
       [](const GameSystems& s, Witness&, const std::function<void()>& reload) {
         // Captures `reload` by copy: the std::function it refers to is a temporary that is gone
         // once `ask` returns, while the answer comes in a later frame.
         s.fallbackAds->Show("rewardedVideo", [reload](AdResult) { reload(); });
         s.adVideo->End(AdResult::Finished);
       }},
      {"primary event",
       [](const GameSystems& s, Witness& w, const std::function<void()>& reload) {
         w.onEvent = [reload](std::string_view ev) {
           // A show sends several events; reacting to one of them keeps the reloads at one.
           if (ev == "HIDDENREWARDED") reload();
         };
         s.primaryAds->ShowRewardedVideo("Earn20");
         s.adVideo->End(AdResult::Skipped);
       }},
      {"game-services answer",
       [](const GameSystems& s, Witness&, const std::function<void()>& reload) {
         s.gameServices->Initialise({});
         s.gameServices->Activate();
         s.gameServices->Authenticate([reload](bool) { reload(); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Scene scene;
    const GameSystems systems = InstallGameSystems(scene, {}, {1080, 2340});
    int oldSceneFrames = 0;
    Witness* witness = nullptr;
    // Runs again at the reload, so the new scene's Witness adds to the same counter as the old
    // one's.
    scene.RegisterScene(0, [&](Scene& s) {
      witness = s.CreateNode("Ad Events")->AddComponent<Witness>();
      witness->frames = &oldSceneFrames;
    });
    scene.LoadScene(0);
    const AdSettings* settings = scene.GetSystem<AdSettings>();
    systems.primaryAds->SetSdkKey(settings->sdkKey);
    ASSERT_TRUE(systems.primaryAds->Initialise());
    systems.primaryAds->SetEventReceiver("Ad Events");
    systems.primaryAds->LoadRewardedVideo();
    ASSERT_TRUE(systems.fallbackAds->Initialise(settings->storeId, false));
    for (int i = 0; i < 40; ++i) scene.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(systems.primaryAds->IsRewardedVideoReady());
    ASSERT_TRUE(systems.fallbackAds->IsReady("rewardedVideo"));

    const uint64_t loads = scene.LoadCount();
    int reloads = 0;
    bool inFrame = false;
    // The load count read inside the handler, just after LoadScene; still equal to `loads` if the
    // load was put off.
    uint64_t loadsRightAfter = 0;
    c.ask(systems, *witness, [&] {
      ++reloads;
      inFrame = scene.InFrame();
      scene.LoadScene(0);
      loadsRightAfter = scene.LoadCount();
    });
    EXPECT_EQ(reloads, 0) << "not answered from inside the call";
    // Zeroed so that only the next frame counts: 1 means the old scene's Witness alone ran, while
    // 2 would mean that the new scene's ran in that frame too.
    oldSceneFrames = 0;
    scene.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(inFrame) << "answered inside the frame";
    EXPECT_EQ(loadsRightAfter, loads) << "the load waits for the end of the frame";
    EXPECT_EQ(oldSceneFrames, 1) << "the frame ran to its end on the old scene";
    EXPECT_EQ(scene.LoadCount(), loads + 1);
  }
}

}  // namespace
}  // namespace plk
