#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/RunProgram.h"
#include "tests/support/CacheDamage.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

namespace fs = std::filesystem;
using testing_support::CacheDamages;
using testing_support::Outcome;
using testing_support::ReadText;
using testing_support::RunPlinkora;
using testing_support::TempDir;
using testing_support::WriteText;

// What a start in a window keeps for the next: the icons, the shop's shapes and the sounds.
const char* const kKept[] = {"icons.cache", "shapes.cache", "sounds.cache"};

// A launch that opens the shop, so the menu's icons and every shape are on screen; the picture.
std::string ShopPicture(const TempDir& dir, const fs::path& cache) {
  const fs::path shot = dir / "shop.png";
  fs::remove(shot);
  WriteText(dir / "shop.txt", "0.5 press ShopButton\n2.0 screenshot " + shot.string() + "\n");
  const Outcome run =
      RunPlinkora({"--ads", "none", "--size", "270x585", "--dt", "0.016666666666666666", "--seed",
                   "1", "--seconds", "2.1", "--data-dir", dir / "data", "--cache-dir", cache,
                   "--script", dir / "shop.txt"},
                  dir);
  EXPECT_EQ(run.status, 0) << run.err;
  return ReadText(shot);
}

TEST(KeptStart, AKeptOrSpoiltCacheDrawsTheSameShopAsAFreshStart) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display (the test script runs under xvfb-run)";
  const TempDir dir;
  const fs::path cache = dir / "cache";
  const std::string fresh = ShopPicture(dir, cache);
  ASSERT_FALSE(fresh.empty());
  for (const char* name : kKept) EXPECT_TRUE(fs::exists(cache / name)) << name << " not kept";
  EXPECT_EQ(ShopPicture(dir, cache), fresh) << "the kept pictures draw another shop";
  // A few of the ways a copy spoils; the caches' own tests go through them all.
  for (const auto& damage : CacheDamages()) {
    const std::string what = damage.what;
    if (what != "cut short" && what != "a stored byte changed" && what != "another build's key")
      continue;
    SCOPED_TRACE(what);
    // The shader programs too, where the driver lets them be kept.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(cache)) files.push_back(entry.path());
    for (const fs::path& file : files) damage.apply(file);
    EXPECT_EQ(ShopPicture(dir, cache), fresh);
  }
}

}  // namespace
}  // namespace plk
