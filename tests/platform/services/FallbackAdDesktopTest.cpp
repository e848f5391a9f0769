/*
 * Drives the fallback ads of an AdTestScene through starting, loading, showing and ending a video.
 * Initialise has to succeed before a load can fill, time then passes through Seconds or Frame, and
 * Show takes a completion that runs in a later frame, not inside the call that ended the video.
 * The scene's video object records what was shown, so the tests can compare the caller's results
 * with that record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AdTestScene.h"

namespace plk {
namespace {

// Seven digits, which Initialise accepts; the cases further down show six digits, or six and a
// letter, being refused.
constexpr const char* kGameId = "1234567";

TEST(FallbackAdDesktop, TheCompletionGetsHowTheVideoEndedAtTheNextDelivery) {
  const struct {
    const char* how;
    std::function<void(test::AdTestScene&)> end;
    AdResult result;
  } cases[] = {
      // To the frame before its last: the frame that finishes it also delivers the completion.
      {"watched to the end",
       [](test::AdTestScene& s) { s.Seconds(SimulatedVideo::kLength - test::AdTestScene::kDt); },
       AdResult::Finished},
      {"closed early",
       [](test::AdTestScene& s) {
         // One second is short of the video's length, so the press on the close control ends it as
         // Skipped.
         s.Seconds(1.0);
         s.presentation.input.PressControl(AdVideoOverlay::kCloseControl);
       },
       AdResult::Skipped},
      {"ad fail", [](test::AdTestScene& s) { s.video.End(AdResult::Failed); }, AdResult::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    test::AdTestScene s;
    EXPECT_TRUE(s.fallback.IsSupported());
    ASSERT_TRUE(s.fallback.Initialise(kGameId, true));
    // Longer than one load, about half a second, so the first video is ready.
    s.Seconds(0.6);
    ASSERT_TRUE(s.fallback.IsReady("reviveVideoAd"));
    std::vector<AdResult> results;
    s.fallback.Show("reviveVideoAd", [&results](AdResult r) { results.push_back(r); });
    EXPECT_FALSE(s.fallback.IsReady("rewardedVideo")) << "one video at a time";
    EXPECT_FALSE(s.primary.IsRewardedVideoReady());
    c.end(s);
    EXPECT_TRUE(results.empty()) << "not from inside the ending";
    s.Frames(3);
    EXPECT_EQ(results, std::vector<AdResult>{c.result});
    ASSERT_EQ(s.video.Shown().size(), 1u);
    EXPECT_EQ(s.video.Shown()[0].kind, "reviveVideoAd");
    EXPECT_EQ(s.video.Shown()[0].network, "fallback");
    // The next video loads by itself.
    EXPECT_FALSE(s.fallback.IsReady("reviveVideoAd"));
    s.Seconds(AdLoader::kLoadSeconds);
    EXPECT_TRUE(s.fallback.IsReady("reviveVideoAd"));
  }
}

TEST(FallbackAdDesktop, PlacementsAreReadyOnlyWhenStartedAndFilled) {
  const struct {
    const char* what;
    AdFill fill;
    const char* gameId;
    bool initialises;
    bool ready;
  } cases[] = {
      {"videos", AdFill::Always, kGameId, true, true},
      {"no videos", AdFill::Never, kGameId, true, false},
      {"six digits", AdFill::Always, "123456", false, false},
      {"a letter", AdFill::Always, "123456x", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::AdTestScene s(AdFill::Always, c.fill);
    EXPECT_FALSE(s.fallback.IsReady("rewardedVideo")) << "before start";
    EXPECT_EQ(s.fallback.Initialise(c.gameId, false), c.initialises);
    EXPECT_FALSE(s.fallback.IsReady("rewardedVideo")) << "still loading";
    s.Seconds(20.0);  // past several retries
    EXPECT_EQ(s.fallback.IsReady("rewardedVideo"), c.ready);
    EXPECT_EQ(s.fallback.IsReady("giftVideoAd"), c.ready);
    EXPECT_FALSE(s.fallback.IsReady(""));

    std::vector<AdResult> results;
    s.fallback.Show("giftVideoAd", [&results](AdResult r) { results.push_back(r); });
    EXPECT_EQ(s.video.Playing(), c.ready);
    // Where the placement was not ready nothing is playing, and this End must add no second result
    // to the Failed one.
    s.video.End(AdResult::Finished);
    s.Frame();
    // A placement that was not ready fails instead of leaving its caller waiting.
    EXPECT_EQ(results, std::vector<AdResult>{c.ready ? AdResult::Finished : AdResult::Failed});
  }
}

TEST(FallbackAdDesktop, FlakyLoadsAreTriedAgainUntilOneFills) {
  test::AdTestScene s(AdFill::Random, AdFill::Random, 3);
  ASSERT_TRUE(s.fallback.Initialise(kGameId, false));
  int readyFrames = 0;
  for (int i = 0; i < 60 * 120; ++i) {
    s.Frame();
    const bool ready = s.fallback.IsReady("rewardedVideo");
    readyFrames += ready;
    if (ready) {
      // Show takes a null completion. Ending the video in the same frame lets the next load begin,
      // so each ready frame stands for one video shown, which the last check relies on.
      s.fallback.Show("rewardedVideo", nullptr);
      s.video.End(AdResult::Skipped);
    }
  }
  // A video every 0.5 s if every load filled (240 in the two minutes); with half of them failing
  // and each failure waiting 5 s more, about one in 6 s.
  EXPECT_GT(readyFrames, 5);
  // One in 6 s makes about 20 in the 120 s, well inside both bounds.
  EXPECT_LT(readyFrames, 60);
  EXPECT_EQ(s.video.Shown().size(), static_cast<size_t>(readyFrames));
}

}  // namespace
}  // namespace plk
