/*
 * Exercises the keyed cache file: bytes written under a key come back only under that key and only
 * if the file is undamaged. Any other read returns false and empties the caller's vector, so old
 * contents cannot pass for cached ones. Writing reports failure through a message, and the program
 * key separates the different things one build keeps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/CacheFile.h"
#include "tests/support/CacheDamage.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

using testing_support::CacheDamages;
using testing_support::TempDir;

constexpr uint64_t kKey = 0x1234abcd5678ef01ull;

std::vector<uint8_t> Bytes(size_t count) {
  std::vector<uint8_t> out(count);
  // The values run through all 256 bytes before repeating, so shifted or misplaced data shows up.
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(i * 7 + 3);
  return out;
}

TEST(CacheFile, WhatIsWrittenReadsBackUnderItsKeyAndANewerCopyReplacesIt) {
  const TempDir dir;
  // Neither folder exists yet; Write has to create both.
  const auto file = dir / "deep" / "folder" / "kept.cache";
  std::string error;
  ASSERT_TRUE(CacheFile::Write(file, kKey, Bytes(1000), error)) << error;
  std::vector<uint8_t> read;
  ASSERT_TRUE(CacheFile::Read(file, kKey, read));
  EXPECT_EQ(read, Bytes(1000));
  EXPECT_FALSE(CacheFile::Read(file, kKey + 1, read)) << "read under another key";
  EXPECT_TRUE(read.empty());

  // The new contents are a prefix of the old, so only the length would reveal leftover bytes.
  ASSERT_TRUE(CacheFile::Write(file, kKey, Bytes(10), error)) << error;
  ASSERT_TRUE(CacheFile::Read(file, kKey, read));
  EXPECT_EQ(read, Bytes(10));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part")) << "the scratch file was left";
}

TEST(CacheFile, ASpoiltFileReadsAsAbsent) {
  for (const auto& damage : CacheDamages()) {
    SCOPED_TRACE(damage.what);
    const TempDir dir;
    const auto file = dir / "kept.cache";
    std::string error;
    // Not a whole number of words: the bytes after the last word are checked too.
    ASSERT_TRUE(CacheFile::Write(file, kKey, Bytes(5003), error)) << error;
    damage.apply(file);
    // Filled beforehand to show that a failed read clears it.
    std::vector<uint8_t> read{1, 2, 3};
    EXPECT_FALSE(CacheFile::Read(file, kKey, read));
    EXPECT_TRUE(read.empty());
  }
}

TEST(CacheFile, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
  const TempDir dir;
  // A plain file takes the folder's name, so the folder cannot be created.
  testing_support::WriteText(dir / "plain", "a file where the folder would be");
  std::string error;
  EXPECT_FALSE(CacheFile::Write(dir / "plain" / "kept.cache", kKey, Bytes(4), error));
  EXPECT_NE(error.find("kept.cache"), std::string::npos) << error;
}

TEST(CacheFile, TheProgramKeyTellsWhatWasMadeApart) {
  const uint64_t icons = CacheFile::ProgramKey("icons 512x640");
  ASSERT_NE(icons, 0u) << "this build carries no build id, so nothing would be kept";
  EXPECT_EQ(icons, CacheFile::ProgramKey("icons 512x640"));
  EXPECT_NE(icons, CacheFile::ProgramKey("icons 512x641"));
  EXPECT_NE(icons, CacheFile::ProgramKey("sounds 44100"));
}

}  // namespace
}  // namespace plk
