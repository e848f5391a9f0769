#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/menus/ShareScript.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RgbImage.h"
#include "platform/services/DesktopShareSheet.h"
#include "platform/services/ServiceSettings.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

using test::GameSceneFixture;
using testing_support::TempDir;
using Press = InputRouter::ControlPress;

// Draws nothing; every frame it "draws" is a small picture whose grey level is the frame's
// number, so two captures of different frames differ.
class FrameNumberBackend final : public RenderBackend {
 public:
  bool NeedsGeometry() const override { return false; }
  void Render(const DrawList&, glm::ivec2) override { ++stats_.frames; }
  bool Capture(RgbImage& out, std::string&) override {
    out.width = 4;
    out.height = 2;
    // Fills all 24 bytes with the count, so any one byte identifies the frame. The cast wraps at
    // 256: frames 5 and 261 both give grey 5, so captures to be compared must lie fewer than 256
    // frames apart.
    out.pixels.assign(4 * 2 * 3, static_cast<uint8_t>(stats_.frames));
    return true;
  }
  const RenderStats& Stats() const override { return stats_; }

 private:
  RenderStats stats_;
};

GameBackends Drawn(const TempDir& dir) {
  GameBackends backends;
  backends.render = std::make_unique<FrameNumberBackend>();
  backends.cacheDir = dir.Path();
  return backends;
}

// A run just over, its game-over panel up.
struct ShareScene : GameSceneFixture {
  explicit ShareScene(const TempDir& dir) : GameSceneFixture(1, NoVideos(), Drawn(dir)) {
    MakeReturningPlayer();
    Load();
    Frames(1);
    Press("PlayButton");
    Frames(1);
    // Ends the run one frame after play is pressed, before any hit, which is why the shared text
    // says 0 hits.
    Gm().GameOver();
    Frames(1);
  }
  ShareScript& Share() const { return *refs.meta.share; }
  const std::vector<DesktopShareSheet::Shared>& Shares() const { return systems.share->Shares(); }
  // The grey level of the shared picture on disk.
  int SharedGrey() const {
    RgbImage image;
    std::string error;
    // A failed load gives -1, which no grey level can equal, so a result of 0 or more also proves
    // the file was readable.
    return LoadPng(systems.share->ImagePath().string(), image, error) ? image.pixels[0] : -1;
  }
};

TEST(ShareScript, ASharePicturesTheShareCanvasAndIgnoresPressesUntilThePlayerIsBack) {
  // Declared before the scene, so the scene that writes into this folder is destroyed first.
  TempDir dir;
  ShareScene s(dir);
  SceneNode& runCanvas = *s.refs.run.gameOverPanel->Parent();
  ASSERT_EQ(s.Press("ShareButton"), Press::Pressed);
  EXPECT_TRUE(s.Share().IsProcessing());
  EXPECT_TRUE(s.refs.meta.shareCanvas->ActiveSelf());
  EXPECT_FALSE(runCanvas.ActiveSelf());
  s.Frames(1);
  ASSERT_EQ(s.Shares().size(), 1u);
  EXPECT_EQ(s.Shares()[0].subject, "Checkout my new score in Plinkora!");
  EXPECT_EQ(s.Shares()[0].text,
            "OMG! i got 0 hits in Plinkora! Can you beat my score? Try Now -> " +
                ServiceSettings{}.storeLink);
  EXPECT_EQ(s.Shares()[0].image, dir.Path() / "shared img.png");
  const int firstGrey = s.SharedGrey();
  EXPECT_GE(firstGrey, 0);

  // The sheet has taken the focus: presses change nothing, and a quit keeps play allowed.
  s.scene.SendAppFocus(false);
  s.Frames(3);
  s.Press("ShareButton");
  s.Frames(1);
  EXPECT_EQ(s.Shares().size(), 1u);
  EXPECT_TRUE(s.Share().IsProcessing());
  s.scene.SendAppQuit();
  EXPECT_EQ(s.store->GetInt("CanPlay"), 1);

  s.scene.SendAppFocus(true);
  s.Frames(1);
  EXPECT_FALSE(s.Share().IsProcessing());
  EXPECT_FALSE(s.refs.meta.shareCanvas->ActiveSelf());
  EXPECT_TRUE(runCanvas.ActiveSelf());
  // The same quit now stores 0, which ties the earlier 1 to the share in progress.
  s.scene.SendAppQuit();
  EXPECT_EQ(s.store->GetInt("CanPlay"), 0);

  // A second share writes the same file anew.
  s.Frames(2);
  ASSERT_EQ(s.Press("ShareButton"), Press::Pressed);
  s.Frames(2);
  ASSERT_EQ(s.Shares().size(), 2u);
  EXPECT_EQ(s.Shares()[1].image, s.Shares()[0].image);
  EXPECT_NE(s.SharedGrey(), firstGrey);
  EXPECT_FALSE(s.Share().IsProcessing()) << "the focus never left: the share ends by itself";
}

TEST(ShareScript, TheShareCanvasCarriesTheRunsHits) {
  TempDir dir;
  GameSceneFixture s(1, GameSceneFixture::NoVideos(), Drawn(dir));
  ASSERT_TRUE(s.StartAndLand());
  s.Gm().IncreaseHits();
  s.Gm().GameOver();
  s.Frames(1);
  const std::string hits = std::to_string(s.Gm().HitsIn1Run());
  // A count of 0 would match a text that ignored the run, so the test insists on another value.
  ASSERT_NE(hits, "0");
  s.Press("ShareButton");
  s.Frames(1);
  EXPECT_EQ(s.Label("HitsIn1RunShareText"), hits);
  ASSERT_EQ(s.systems.share->Shares().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this phrase.
  EXPECT_EQ(s.systems.share->Shares()[0].text.rfind("OMG! i got " + hits + " hits in Plinkora!", 0),
            0u);
}

}  // namespace
}  // namespace plk
