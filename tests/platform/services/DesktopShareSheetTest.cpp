/*
 * Checks that a share writes its picture to one fixed PNG in the cache folder, records subject,
 * text and path, and opens the picture with the system handler if there is one. Each share
 * overwrites the picture of the one before, while the records add up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/RgbImage.h"
#include "platform/services/DesktopShareSheet.h"
#include "platform/services/SystemHandler.h"
#include "tests/platform/services/FakeOpener.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

using testing_support::TempDir;

// A small image whose every pixel says which one it is.
RgbImage Pattern(int width, int height, uint8_t blue) {
  RgbImage image{.width = width, .height = height};
  // Row by row, three bytes a pixel: in Pattern(5, 2, 9) the last pixel is 160, 40, 9. Columns and
  // rows up to 6 stay distinct, as 7 * 40 no longer fits a byte.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.pixels.insert(image.pixels.end(),
                          {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40), blue});
  return image;
}

TEST(DesktopShareSheet, EachShareRewritesTheOneImageAndRecordsItsText) {
  TempDir dir;
  const std::filesystem::path cache = dir / "cache" / "plinkora";
  DesktopShareSheet sheet(cache, nullptr, false);
  ShareSheet& share = sheet;
  EXPECT_EQ(sheet.ImagePath(), cache / "shared img.png");

  const std::string text =
      "OMG! i got 0 hits in Plinkora! Can you beat my score? Try Now -> https://example.com";
  ASSERT_TRUE(share.Share(Pattern(4, 3, 200), "Checkout my new score in Plinkora!", text));
  // Size and blue both differ from the first picture, so a leftover of it would show in the
  // comparison.
  ASSERT_TRUE(share.Share(Pattern(5, 2, 9), "Checkout my new score in Plinkora!", "second"));

  RgbImage read;
  std::string error;
  ASSERT_TRUE(LoadPng(sheet.ImagePath().string(), read, error)) << error;
  const RgbImage second = Pattern(5, 2, 9);
  EXPECT_EQ(read.width, 5);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.pixels, second.pixels);
  // Exactly one entry: neither a second picture nor a temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache),
                          std::filesystem::directory_iterator()),
            1);

  ASSERT_EQ(sheet.Shares().size(), 2u);
  EXPECT_EQ(sheet.Shares()[0].subject, "Checkout my new score in Plinkora!");
  EXPECT_EQ(sheet.Shares()[0].text, text);
  // Both records name the same path, which by now holds the second picture.
  EXPECT_EQ(sheet.Shares()[0].image, cache / "shared img.png");
  EXPECT_EQ(sheet.Shares()[1].text, "second");
}

TEST(DesktopShareSheet, ARelativeCacheFolderGivesAnAbsolutePathAndAFailedWriteSharesNothing) {
  TempDir dir;
  const std::filesystem::path previous = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back right after the
  // constructor. The path checked afterwards still lies under the temporary folder, so it was made
  // absolute at construction.
  std::filesystem::current_path(dir.Path());
  // A cache folder named like an option must never reach the handler as one.
  DesktopShareSheet dashed("-x", nullptr, false);
  std::filesystem::current_path(previous);
  EXPECT_EQ(dashed.ImagePath(), dir.Path() / "-x" / "shared img.png");

  testing_support::WriteText(dir / "file", "in the way");
  // Its parent is a regular file, so the cache folder cannot be created and the write fails.
  DesktopShareSheet blocked(dir / "file" / "cache", nullptr, false);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(blocked.Share(Pattern(2, 2, 0), "s", "t"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(err.starts_with("plinkora: nothing shared: ")) << err;
  EXPECT_TRUE(blocked.Shares().empty());
}

TEST(DesktopShareSheet, TheImageIsOpenedWithTheSystemsHandlerByItsFullPath) {
  TempDir dir;
  SystemHandler handler(testing_support::FakeOpener(dir).string());
  DesktopShareSheet sheet(dir / "cache", &handler, false);
  ASSERT_TRUE(sheet.Share(Pattern(2, 2, 0), "s", "t"));
  // The name contains a space, and the path still arrives whole, on one line.
  EXPECT_EQ(testing_support::WaitForText(dir / "fake-open.args"),
            (dir / "cache" / "shared img.png").string() + "\n");
}

}  // namespace
}  // namespace plk
