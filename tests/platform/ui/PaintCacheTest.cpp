/*
 * Checks that a painted texture is kept on disk and read back by later launches instead of being
 * painted again. Each launch is played by a new Texture whose painter is wrapped by
 * PaintCache::Kept, so the pixels come from the painter or from atlas.cache in the test's own
 * folder. The wrapped painter raises a flag or a count when it runs, which tells the two sources
 * apart where the pixels alone cannot.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/PaintCache.h"
#include "tests/support/CacheDamage.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

using testing_support::CacheDamages;
using testing_support::TempDir;

// A picture no two pixels of which are alike, so a misplaced byte shows.
void Gradient(uint8_t* px, int width, int height) {
  // The cast keeps the low eight bits: byte 20 is 260 + 2 = 262, stored as 6.
  for (int i = 0; i < width * height * 4; ++i) px[i] = static_cast<uint8_t>(i * 13 + i / 7);
}

std::vector<uint8_t> Expected(int width, int height) {
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
  Gradient(out.data(), width, height);
  return out;
}

class PaintCacheTest : public ::testing::Test {
 protected:
  // The folder is static state of PaintCache, so TearDown clears it lest it outlive this test's
  // directory.
  void SetUp() override { PaintCache::SetFolder(dir_.Path()); }
  void TearDown() override { PaintCache::SetFolder({}); }

  // The texture's pixels as a fresh launch would see them, and whether it painted them.
  std::vector<uint8_t> Launch(int width, int height, bool& painted) {
    // Reset here so the flag speaks for this launch alone, even when the caller reuses the
    // variable.
    painted = false;
    Texture texture(width, height,
                    PaintCache::Kept("atlas",
                                     [&painted](uint8_t* px, int w, int h) {
                                       painted = true;
                                       Gradient(px, w, h);
                                     }),
                    false);
    const uint8_t* px = texture.Pixels();
    // Copied out because px points into the texture, which ends with this call.
    return {px, px + static_cast<size_t>(width) * height * 4};
  }

  TempDir dir_;
};

TEST_F(PaintCacheTest, TheFirstLaunchPaintsAndTheNextReadsTheSamePixels) {
  bool painted = false;
  EXPECT_EQ(Launch(16, 8, painted), Expected(16, 8));
  EXPECT_TRUE(painted);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "atlas.cache"));
  EXPECT_EQ(Launch(16, 8, painted), Expected(16, 8));
  EXPECT_FALSE(painted) << "painted again though a good copy was kept";
}

TEST_F(PaintCacheTest, PreparedAheadThePictureWaitsInTheFolderNotInMemory) {
  int paints = 0;
  const Texture texture(16, 8,
                        PaintCache::Kept("atlas",
                                         [&paints](uint8_t* px, int w, int h) {
                                           ++paints;
                                           Gradient(px, w, h);
                                         }),
                        false);
  ASSERT_TRUE(PaintCache::Keeping());
  texture.Prepare();
  EXPECT_EQ(paints, 1);
  // The picture was painted but is not held, so Pixels() below has to fetch it from the file.
  EXPECT_FALSE(texture.HoldsPixels());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "atlas.cache"));
  const uint8_t* px = texture.Pixels();
  EXPECT_EQ(std::vector<uint8_t>(px, px + 16 * 8 * 4), Expected(16, 8));
  EXPECT_EQ(paints, 1) << "painted again instead of read back";
}

TEST_F(PaintCacheTest, ASpoiltCopyIsPaintedAgainAndMended) {
  for (const auto& damage : CacheDamages()) {
    SCOPED_TRACE(damage.what);
    bool painted = false;
    // Ensures a good copy to damage: the first pass paints it, later passes find the one mended
    // before.
    Launch(16, 8, painted);
    damage.apply(dir_ / "atlas.cache");
    EXPECT_EQ(Launch(16, 8, painted), Expected(16, 8));
    EXPECT_TRUE(painted);
    EXPECT_EQ(Launch(16, 8, painted), Expected(16, 8));
    EXPECT_FALSE(painted) << "the spoilt copy was not written over";
  }
}

TEST_F(PaintCacheTest, ACopyOfAnotherSizeIsNotReadAsThisOne) {
  bool painted = false;
  Launch(16, 8, painted);
  // Both sizes take 512 bytes and Gradient gives them the same bytes, so only the painted flag
  // shows the old copy was refused.
  EXPECT_EQ(Launch(8, 16, painted), Expected(8, 16));
  EXPECT_TRUE(painted);
}

TEST_F(PaintCacheTest, WithoutAFolderEveryLaunchPaintsAndNothingIsKept) {
  PaintCache::SetFolder({});
  EXPECT_FALSE(PaintCache::Keeping());
  bool painted = false;
  // Two launches, since the first would paint even with a folder.
  for (int launch = 0; launch < 2; ++launch) {
    EXPECT_EQ(Launch(16, 8, painted), Expected(16, 8));
    EXPECT_TRUE(painted);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
}

}  // namespace
}  // namespace plk
