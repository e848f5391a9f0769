/*
 * Checks that a sound bank kept on disk gives the same clips as a freshly synthesised one, and
 * that a copy which cannot be used is replaced by synthesis. SoundBank::Cached is given a folder
 * and reads sounds.cache there, or makes the clips and writes the file. The tests plant or damage
 * that file between calls, then compare the returned bank with a synthesised one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundSynth.h"
#include "platform/engine/CacheFile.h"
#include "tests/support/CacheDamage.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

using testing_support::CacheDamages;
using testing_support::TempDir;

// Clips are compared by position, so the order within the bank must match too.
void ExpectSameClips(const SoundBank& a, const SoundBank& b) {
  ASSERT_EQ(a.Clips().size(), b.Clips().size());
  for (size_t i = 0; i < a.Clips().size(); ++i) {
    const AudioClip& x = *a.Clips()[i];
    const AudioClip& y = *b.Clips()[i];
    SCOPED_TRACE(x.Name());
    EXPECT_EQ(x.Name(), y.Name());
    EXPECT_EQ(x.SampleRate(), y.SampleRate());
    EXPECT_EQ(x.Channels(), y.Channels());
    EXPECT_EQ(x.Samples(), y.Samples());
  }
}

// The kept copy's key, as the bank makes it.
uint64_t Key() {
  // This must stay equal to the key the bank uses. If they differed, planted copies would be
  // refused for their key, and the tests of bad contents would pass without reaching those
  // contents.
  return CacheFile::ProgramKey("sounds " + std::to_string(SoundSynth::kSampleRate));
}

// A copy under the right key holding `bytes`.
void Keep(const TempDir& dir, const std::vector<uint8_t>& bytes) {
  std::string error;
  ASSERT_TRUE(CacheFile::Write(dir / "sounds.cache", Key(), bytes, error)) << error;
}

TEST(SoundBankCache, AKeptBankHoldsTheSynthesisedClipsAndIsReadOnTheNextLaunch) {
  const TempDir dir;
  const SoundBank made = SoundBank::Synthesised();
  ExpectSameClips(SoundBank::Cached(dir.Path()), made);
  std::vector<uint8_t> kept;
  ASSERT_TRUE(CacheFile::Read(dir / "sounds.cache", Key(), kept));

  // The next launch takes the clips from the copy: one kept silent plays silent.
  std::vector<uint8_t> silent;
  for (const auto& clip : made.Clips()) {
    // The copy holds, for each clip in bank order, a 32-bit sample count in the machine's byte
    // order and then the 16-bit samples. Names and rates are not in it, so the bank supplies them
    // itself.
    const auto count = static_cast<uint32_t>(clip->Samples().size());
    const auto* c = reinterpret_cast<const uint8_t*>(&count);
    silent.insert(silent.end(), c, c + sizeof count);
    silent.resize(silent.size() + count * sizeof(int16_t), 0);
  }
  Keep(dir, silent);
  const SoundBank read = SoundBank::Cached(dir.Path());
  ASSERT_EQ(read.Clips().size(), made.Clips().size());
  for (size_t i = 0; i < read.Clips().size(); ++i) {
    EXPECT_EQ(read.Clips()[i]->Name(), made.Clips()[i]->Name());
    EXPECT_EQ(read.Clips()[i]->FrameCount(), made.Clips()[i]->FrameCount());
    EXPECT_EQ(read.Clips()[i]->Samples(), std::vector<int16_t>(read.Clips()[i]->FrameCount(), 0));
  }
}

TEST(SoundBankCache, ASpoiltCopyIsSynthesisedAgainAndMended) {
  const SoundBank made = SoundBank::Synthesised();
  for (const auto& damage : CacheDamages()) {
    SCOPED_TRACE(damage.what);
    const TempDir dir;
    // This first call fills the empty folder, so there is a file to damage.
    SoundBank::Cached(dir.Path());
    damage.apply(dir / "sounds.cache");
    ExpectSameClips(SoundBank::Cached(dir.Path()), made);
    std::vector<uint8_t> kept;
    EXPECT_TRUE(CacheFile::Read(dir / "sounds.cache", Key(), kept)) << "not written over";
  }
}

TEST(SoundBankCache, AnIntactCopyWhoseClipsDoNotFillItExactlyIsNotPlayed) {
  const SoundBank made = SoundBank::Synthesised();
  std::vector<uint8_t> good;
  {
    const TempDir dir;
    SoundBank::Cached(dir.Path());
    ASSERT_TRUE(CacheFile::Read(dir / "sounds.cache", Key(), good));
  }
  std::vector<uint8_t> trailing = good;
  trailing.insert(trailing.end(), {1, 2});
  // Two bytes are one sample, so both this copy and the trailing one are off by exactly one
  // sample.
  const std::vector<uint8_t> shortOne(good.begin(), good.end() - 2);
  // Each copy is written whole under the right key, so only the check of the clip counts can
  // refuse it. On a little-endian machine the second one claims 2147483647 samples and holds one.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } kCopies[] = {
      {"no clips at all", {}},
      {"a clip longer than the copy", {0xff, 0xff, 0xff, 0x7f, 1, 2}},
      {"the last clip cut short", shortOne},
      {"stray bytes after the last clip", trailing},
  };
  for (const auto& copy : kCopies) {
    SCOPED_TRACE(copy.what);
    const TempDir dir;
    Keep(dir, copy.bytes);
    ExpectSameClips(SoundBank::Cached(dir.Path()), made);
  }
}

}  // namespace
}  // namespace plk
