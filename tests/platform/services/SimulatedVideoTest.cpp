#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AdTestScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/TextLabel.h"
#include "tests/support/HeapCounter.h"

namespace plk {
namespace {

bool Lists(const InputRouter& input, const char* name, bool includeInactive) {
  std::vector<std::string> names;
  input.ListControls(names, includeInactive);
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string LabelText(const Scene& scene, const char* name) {
  const SceneNode* node = scene.FindNode(name);
  const TextLabel* label = node ? node->GetComponent<TextLabel>() : nullptr;
  return label ? std::string(label->Text()) : "<absent>";
}

TEST(SimulatedVideo, ShowsTheRewardOverEverythingAndKeepsTheGameSilent) {
  test::AdTestScene s;
  InputRouter& input = s.presentation.input;
  SceneNode* cam = s.scene.CreateNode("Main Camera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0.0f, 0.0f, -10.0f});
  cam->AddComponent<Camera>();
  s.StartPrimary();
  s.primary.LoadRewardedVideo();
  s.Seconds(0.6);
  // Hidden, the close control can still be named by a script (its press is ignored).
  EXPECT_TRUE(Lists(input, AdVideoOverlay::kCloseControl, true));
  EXPECT_FALSE(Lists(input, AdVideoOverlay::kCloseControl, false));
  EXPECT_EQ(input.PressControl(AdVideoOverlay::kCloseControl), InputRouter::ControlPress::Inactive);
  EXPECT_EQ(LabelText(s.scene, AdVideoOverlay::kRewardLabel), "<absent>");

  s.audio.SetVolume(0.8f);
  s.primary.ShowRewardedVideo("Earn2x");
  EXPECT_TRUE(s.video.Overlay().Showing());
  EXPECT_TRUE(Lists(input, AdVideoOverlay::kCloseControl, false));
  // It says what the video pays and how long it runs, never the game's or a network's names.
  EXPECT_EQ(LabelText(s.scene, AdVideoOverlay::kRewardLabel), "Double your diamonds");
  EXPECT_EQ(LabelText(s.scene, AdVideoOverlay::kCaptionLabel), "Rewarded video");
  EXPECT_EQ(LabelText(s.scene, AdVideoOverlay::kCountdownLabel), "Your reward in 5 s");
  EXPECT_EQ(s.audio.Volume(), 0.0f);
  // The whole screen takes presses while the video shows; the course gets none.
  const UiSystem::PressResult corner = s.presentation.ui.Press({5.0f, 5.0f});
  EXPECT_TRUE(corner.onElement);
  EXPECT_FALSE(corner.clicked);

  // The game's sound setting, applied again under the video (a scene load), is held off and is
  // what comes back afterwards.
  s.Seconds(2.5);
  EXPECT_NEAR(s.video.Overlay().Progress(), 0.5f, 0.01f);
  EXPECT_EQ(LabelText(s.scene, AdVideoOverlay::kCountdownLabel), "Your reward in 3 s");
  s.audio.SetVolume(1.0f);
  s.Frame();
  EXPECT_EQ(s.audio.Volume(), 0.0f);
  s.scene.RegisterScene(0, [](Scene&) {});
  s.scene.LoadScene(0);
  EXPECT_TRUE(s.video.Overlay().Showing()) << "the video outlives a scene load";

  s.Seconds(2.6);
  EXPECT_FALSE(s.video.Playing());
  EXPECT_FALSE(s.video.Overlay().Showing());
  EXPECT_FALSE(Lists(input, AdVideoOverlay::kCloseControl, false));
  EXPECT_EQ(s.audio.Volume(), 1.0f);
  EXPECT_EQ(s.video.Shown().back().result, AdResult::Finished);

  // A player who turned the sound off gets silence back.
  s.audio.SetVolume(0.0f);
  s.primary.LoadRewardedVideo();
  s.Seconds(0.6);
  s.primary.ShowRewardedVideo("Gift");
  s.video.End(AdResult::Skipped);
  EXPECT_EQ(s.audio.Volume(), 0.0f);
  s.video.End(AdResult::Failed);
  EXPECT_EQ(s.video.Shown().back().result, AdResult::Skipped) << "an ended video ends once";
}

struct Watcher final : SimulatedVideo::Viewer {
  void VideoEnded(AdResult) override {}
};

// A session's videos, more than the record keeps, take nothing from the heap, placements' names
// longer than a string holds in place included; the record holds the latest, oldest first.
TEST(SimulatedVideo, RecordsTheLatestVideosWithoutTheHeap) {
  test::AdTestScene s;
  Watcher watcher;
  const char* kinds[] = {"rewardedVideoEarn2x", "Revive", "giftVideoAd"};
  const AdResult results[] = {AdResult::Finished, AdResult::Skipped};
  const auto play = [&](size_t i) {
    s.video.Play(kinds[i % 3], i % 2 ? "primary" : "fallback", "Rewarded video", watcher);
    s.Frame();
    s.video.End(results[i % 2]);
  };
  play(0);  // the overlay's labels take their texts' room
  const uint64_t before = test::HeapAllocations();
  const size_t count = SimulatedVideo::kKept * 2 + 5;
  for (size_t i = 1; i < count; ++i) play(i);
  EXPECT_EQ(test::HeapAllocations() - before, 0u);

  ASSERT_EQ(s.video.Shown().size(), SimulatedVideo::kKept);
  for (size_t j = 0; j < SimulatedVideo::kKept; ++j) {
    const size_t i = count - SimulatedVideo::kKept + j;
    SCOPED_TRACE(i);
    EXPECT_EQ(s.video.Shown()[j].kind, kinds[i % 3]);
    EXPECT_EQ(s.video.Shown()[j].network, i % 2 ? "primary" : "fallback");
    EXPECT_EQ(s.video.Shown()[j].result, results[i % 2]);
  }
}

}  // namespace
}  // namespace plk
