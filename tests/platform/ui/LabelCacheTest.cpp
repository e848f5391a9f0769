#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/LabelCache.h"
#include "tests/support/CacheDamage.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

using testing_support::CacheDamages;
using testing_support::TempDir;

// A picture of its own for each look, of a size that differs from look to look: white, as text
// is drawn, with an alpha of its own.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

Picture PictureOf(const std::string& look) {
  Picture p{static_cast<int>(look.size()) + 2, 3, {}};
  p.pixels.resize(static_cast<size_t>(p.width) * p.height * 4, 255);
  for (size_t i = 3; i < p.pixels.size(); i += 4)
    p.pixels[i] = static_cast<uint8_t>(i * 7 + look.back());
  return p;
}

class LabelCacheTest : public ::testing::Test {
 protected:
  // One launch asking for `looks` in turn and rendering those not kept; the looks it found.
  std::vector<std::string> Launch(const std::vector<std::string>& looks) {
    LabelCache cache(file_);
    std::vector<std::string> found;
    for (const std::string& look : looks) {
      Picture got;
      if (cache.Find(look, got.width, got.height, got.pixels)) {
        const Picture want = PictureOf(look);
        EXPECT_EQ(got.width, want.width) << look;
        EXPECT_EQ(got.height, want.height) << look;
        EXPECT_EQ(got.pixels, want.pixels) << look;
        found.push_back(look);
        continue;
      }
      const Picture drawn = PictureOf(look);
      cache.Add(look, drawn.width, drawn.height, drawn.pixels);
    }
    return found;
  }

  TempDir dir_;
  std::filesystem::path file_ = dir_ / "labels.cache";
};

TEST_F(LabelCacheTest, TheNextLaunchFindsTheLooksThisOneRendered) {
  const std::vector<std::string> looks{"0 48 0 1 BEST 12", "1 96 540 0 TAP TO PLAY", "0 48 0 1 7"};
  EXPECT_TRUE(Launch(looks).empty());
  EXPECT_EQ(Launch(looks), looks);
  // A launch that asks for one look more keeps it beside the others.
  std::vector<std::string> more = looks;
  more.push_back("1 30 0 2 LEVEL 3");
  EXPECT_EQ(Launch(more), looks);
  EXPECT_EQ(Launch(more), more);
}

TEST_F(LabelCacheTest, OnlyTheFirstLooksOfALaunchAreKept) {
  std::vector<std::string> looks;
  for (size_t i = 0; i < LabelCache::kKept + 5; ++i)
    looks.push_back("0 48 0 1 " + std::to_string(i));
  Launch(looks);
  const std::vector<std::string> first(looks.begin(), looks.begin() + LabelCache::kKept);
  EXPECT_EQ(Launch(looks), first);
}

TEST_F(LabelCacheTest, LooksALaunchNoLongerAsksForAreDropped) {
  Launch({"0 48 0 1 OLD", "0 48 0 1 KEPT"});
  EXPECT_EQ(Launch({"0 48 0 1 KEPT", "0 48 0 1 NEW"}), std::vector<std::string>{"0 48 0 1 KEPT"});
  EXPECT_TRUE(Launch({"0 48 0 1 OLD"}).empty());
}

TEST_F(LabelCacheTest, ASpoiltFileHoldsNothingAndIsWrittenAgain) {
  const std::vector<std::string> looks{"0 48 0 1 BEST 12", "1 96 540 0 TAP TO PLAY"};
  for (const auto& damage : CacheDamages()) {
    SCOPED_TRACE(damage.what);
    Launch(looks);
    damage.apply(file_);
    EXPECT_TRUE(Launch(looks).empty());
    EXPECT_EQ(Launch(looks), looks) << "the spoilt file was not written over";
  }
}

// Only the alpha is kept, so a picture with any colour but white is rendered at every launch.
TEST_F(LabelCacheTest, APictureNotAllWhiteIsNotKept) {
  const std::string white = "0 48 0 1 WHITE", red = "0 48 0 1 RED";
  {
    LabelCache cache(file_);
    const Picture w = PictureOf(white);
    Picture r = PictureOf(red);
    r.pixels[1] = 0;  // its first pixel has no green
    cache.Add(white, w.width, w.height, w.pixels);
    cache.Add(red, r.width, r.height, r.pixels);
  }
  EXPECT_EQ(Launch({white, red}), std::vector<std::string>{white});
}

TEST_F(LabelCacheTest, WithoutAFileNothingIsKept) {
  LabelCache cache{std::filesystem::path()};
  EXPECT_FALSE(cache.Open());
  const Picture p = PictureOf("0 48 0 1 7");
  cache.Add("0 48 0 1 7", p.width, p.height, p.pixels);
  Picture got;
  EXPECT_FALSE(cache.Find("0 48 0 1 7", got.width, got.height, got.pixels));
}

}  // namespace
}  // namespace plk
