#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Icons.h"

namespace plk {
namespace {

// Opaque red on the left half, transparent on the right.
void HalfRed(uint8_t* px, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width / 2; ++x) {
      uint8_t* p = px + (static_cast<size_t>(y) * width + x) * 4;
      p[0] = 255;
      p[3] = 255;
    }
}

// HalfRed, counting its calls in `paints`.
Texture::Painter CountedHalfRed(std::atomic<int>& paints) {
  return [&paints](uint8_t* px, int w, int h) {
    ++paints;
    HalfRed(px, w, h);
  };
}

TEST(Texture, APaintedTextureIsPaintedOnceOnFirstRead) {
  std::atomic<int> paints{0};
  Texture t(8, 4, CountedHalfRed(paints), false);
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(t.Pixels()[0], 255);
  EXPECT_EQ(t.Pixels()[4 * 7 + 3], 0);
  t.Paint();
  EXPECT_EQ(paints, 1);
}

TEST(Texture, PaintingAheadOnAnotherThreadIsWhatTheReaderSees) {
  std::atomic<int> paints{0};
  Texture t(64, 64, CountedHalfRed(paints), true);
  std::thread ahead([&] { t.Paint(); });
  const uint8_t* px = t.Pixels();  // waits for the painter if it is still at work
  ahead.join();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(t.MipPixels(1)[0], 255);
}

TEST(Texture, MipLevelsHalveDownToOnePixelAndAverageTheirBlocks) {
  Texture t(8, 2, HalfRed, true);
  ASSERT_EQ(t.MipLevels(), 3);
  const struct {
    int level;
    glm::ivec2 size;
  } sizes[] = {{0, {8, 2}}, {1, {4, 1}}, {2, {2, 1}}, {3, {1, 1}}};
  for (const auto& s : sizes) EXPECT_EQ(t.MipSize(s.level), s.size) << s.level;
  // Level 1 keeps the edge sharp; level 3 is the average of both halves.
  EXPECT_EQ(t.MipPixels(1)[0], 255);
  EXPECT_EQ(t.MipPixels(1)[4 * 2 + 3], 0);
  EXPECT_EQ(t.MipPixels(3)[0], 128);
  EXPECT_EQ(t.MipPixels(3)[3], 128);
}

TEST(Texture, ChangedPixelsRemakeTheMipsAndMoveTheVersionOn) {
  Texture t(4, 4, true);
  const uint64_t before = t.Version();
  for (int i = 0; i < 4 * 4 * 4; ++i) t.Pixels()[i] = 200;
  t.MarkChanged();
  EXPECT_GT(t.Version(), before);
  EXPECT_EQ(t.MipPixels(2)[1], 200);
  t.Resize(2, 2);
  EXPECT_EQ(t.MipLevels(), 1);
  EXPECT_EQ(t.MipPixels(1)[1], 0);
}

TEST(Texture, AReleasedCopyIsFreedAndPaintedAgainOnlyWhenAskedFor) {
  std::atomic<int> paints{0};
  Texture t(8, 4, CountedHalfRed(paints), true);
  const Texture& read = t;  // as a back end reads it
  read.Pixels();
  t.Release();
  EXPECT_FALSE(t.HoldsPixels());
  // Painting ahead is for the first use only: a released copy stays gone until it is read.
  t.Paint();
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(t.HoldsPixels());
  const uint64_t version = t.Version();
  EXPECT_EQ(read.Pixels()[0], 255);
  EXPECT_EQ(read.Pixels()[4 * 7 + 3], 0);
  EXPECT_EQ(t.MipPixels(3)[0], 128);
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(t.Version(), version);  // the same image: no back end uploads it again
}

TEST(Texture, OnlyAPainterLetsTheCopyGo) {
  // Written directly, or painted and then written over: nothing could make those pixels again.
  Texture plain(2, 2);
  plain.Pixels()[0] = 7;
  plain.MarkChanged();
  Texture overwritten(2, 2, HalfRed, false);
  overwritten.Pixels()[1] = 9;
  overwritten.MarkChanged();
  plain.Release();
  overwritten.Release();
  ASSERT_TRUE(plain.HoldsPixels());
  ASSERT_TRUE(overwritten.HoldsPixels());
  EXPECT_EQ(plain.Pixels()[0], 7);
  EXPECT_EQ(overwritten.Pixels()[0], 255);
  EXPECT_EQ(overwritten.Pixels()[1], 9);
}

TEST(Texture, ReplacedContentsAreKeptUntilReleasedAndThenRepainted) {
  std::atomic<int> paints{0};
  Texture t(2, 2, CountedHalfRed(paints), true);
  const Texture& read = t;
  const uint64_t before = t.Version();
  t.Replace(4, 2, std::vector<uint8_t>(4 * 2 * 4, 60), CountedHalfRed(paints));
  EXPECT_GT(t.Version(), before);
  EXPECT_EQ(t.Width(), 4);
  EXPECT_EQ(t.MipSize(1), glm::ivec2(2, 1));
  EXPECT_EQ(read.Pixels()[0], 60);
  EXPECT_EQ(t.MipPixels(2)[0], 60);
  EXPECT_EQ(paints, 0);
  t.Release();
  EXPECT_EQ(read.Pixels()[0], 255);  // the painter stands in for what was handed over
  EXPECT_EQ(paints, 1);
}

TEST(Icons, TheAtlasIsPaintedOnDemandWithItsOwnMips) {
  const auto sprite = Icons::Get(Icon::Diamond);
  ASSERT_TRUE(sprite && sprite->texture);
  EXPECT_GT(sprite->pixelSize.x, 100.0f);
  Icons::PaintAhead();
  const Texture& atlas = *sprite->texture;
  const int cx = Icons::kCellPixels / 2, cy = Icons::kCellPixels / 2;
  EXPECT_GT(atlas.Pixels()[(static_cast<size_t>(cy) * atlas.Width() + cx) * 4 + 3], 200);
  EXPECT_EQ(atlas.MipLevels(), 9);
}

}  // namespace
}  // namespace plk
