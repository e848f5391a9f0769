/*
 * Plays three rewarded videos through the ad systems installed in a scene, ending each by the
 * scripted input in a different way. Every round loads, shows and ends one video while a component
 * in the scene collects the events. The state dump is then searched for one record per video, in
 * the order they ended.
 */
#include <gtest/gtest.h>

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
#include "platform/services/PrimaryAdNetwork.h"
#include "platform/services/SimulatedVideo.h"

namespace plk {
namespace {

struct Events final : Component, PrimaryAdNetwork::Receiver {
  // Holds copies, since a string_view need not outlive the call that passed it.
  std::vector<std::string> got;
  void onAdEventReceived(std::string_view ev) override { got.emplace_back(ev); }
};

// The networks as the program installs them: found as the scene's systems, configured from the
// settings, answering in step 1, ended by the script's ad verbs and recorded in the dump.
TEST(AdsWiring, TheScriptsAdVerbsEndTheVideoAndTheDumpRecordsIt) {
  Scene scene;
  AdSimulation ads;
  ads.fallback = AdFill::Never;
  const GameSystems systems = InstallGameSystems(scene, {}, {1080, 2340}, ads);
  RouterInput hands(*systems.input, systems.render->GetScreen(), systems.adVideo);
  StateDump dump;
  AddGameFields(dump, scene, systems);
  const auto frame = [&] {
    // Answers are delivered before the scene runs, so its systems see them in the same frame.
    DeliverServiceAnswers(systems);
    scene.RunFrame(1.0f / 60.0f);
  };

  const AdSettings* settings = scene.GetSystem<AdSettings>();
  PrimaryAdNetwork* primary = scene.GetSystem<PrimaryAdNetwork>();
  FallbackAdNetwork* fallback = scene.GetSystem<FallbackAdNetwork>();
  ASSERT_TRUE(settings && primary && fallback);
  EXPECT_EQ(primary, systems.primaryAds);
  Events* events = scene.CreateNode("Ad Events")->AddComponent<Events>();
  primary->SetSdkKey(settings->sdkKey);
  ASSERT_TRUE(primary->Initialise());
  // The receiver is given by name, which must match the node created above.
  primary->SetEventReceiver("Ad Events");
  primary->LoadRewardedVideo();
  ASSERT_TRUE(fallback->Initialise(settings->storeId, false));
  // 40 frames of 1/60 s give the load about 0.67 s to be answered.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_TRUE(primary->IsRewardedVideoReady());
  EXPECT_FALSE(fallback->IsReady("rewardedVideo")) << "--ads primary: the fallback has none";

  const struct {
    ScriptedInput::AdEnding ending;
    const char* firstEvent;
  } endings[] = {
      {ScriptedInput::AdEnding::Skip, "VIDEOSKIPPED"},
      {ScriptedInput::AdEnding::Fail, "SHOWREWARDEDFAILED"},
      {ScriptedInput::AdEnding::Finish, "REWARDAPPROVEDINFO"},
  };
  for (const auto& e : endings) {
    primary->LoadRewardedVideo();
    for (int i = 0; i < 40; ++i) frame();
    // Drops what the load reported, so that got[0] and got[1] belong to this showing.
    events->got.clear();
    primary->ShowRewardedVideo("Earn20");
    frame();
    hands.EndAd(e.ending);
    frame();
    ASSERT_GE(events->got.size(), 3u);
    EXPECT_EQ(events->got[0], "SHOWNREWARDED");
    EXPECT_EQ(events->got[1], e.firstEvent);
  }
  hands.EndAd(ScriptedInput::AdEnding::Finish);  // none plays: ignored

  const std::string json = dump.ToJson();
  const std::string record = R"({
      "kind": "Earn20",
      "network": "primary",
      "result": ")";
  size_t at = 0;
  for (const char* result : {"Skipped", "Failed", "Finished"}) {
    // Searching on from the previous match makes the order count: Skipped, then Failed, then
    // Finished.
    at = json.find(record + result + "\"", at);
    EXPECT_NE(at, std::string::npos) << result << "\n" << json;
  }
  // Starting one past the last match finds a fourth record, had the Finish sent with no video
  // playing left one.
  EXPECT_EQ(json.find(record, at + 1), std::string::npos) << json;
}

}  // namespace
}  // namespace plk
