#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundSynth.h"

namespace plk {
namespace {

struct Expected {
  std::string_view name;
  float minSeconds;
  float maxSeconds;
};

// Every sound the game uses, with the length a player would expect of it.
constexpr Expected kSounds[] = {
    {"tap", 0.03f, 0.2f},           {"hit", 0.08f, 0.4f},    {"perfectHit", 0.2f, 0.9f},
    {"death", 0.3f, 1.2f},          {"levelUp", 0.4f, 1.5f}, {"bounce", 0.1f, 0.5f},
    {"countdownTick", 0.03f, 0.2f}, {"ticking", 0.5f, 2.0f}, {"burstHit", 0.1f, 0.6f},
    {"buttonClick", 0.01f, 0.1f},
};

TEST(SoundSynth, EveryGameSoundIsAudibleUnclippedAndOfSensibleLength) {
  const SoundBank bank = SoundBank::Synthesised();
  ASSERT_EQ(bank.Clips().size(), std::size(kSounds));
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(std::string(e.name));
    const AudioClip* clip = bank.Find(e.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleRate(), SoundSynth::kSampleRate);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_GE(clip->Duration(), e.minSeconds);
    EXPECT_LE(clip->Duration(), e.maxSeconds);

    const auto& s = clip->Samples();
    int peak = 0;
    double energy = 0.0;
    for (int16_t x : s) {
      peak = std::max(peak, std::abs(static_cast<int>(x)));
      energy += static_cast<double>(x) * x;
    }
    const double rms = std::sqrt(energy / static_cast<double>(s.size())) / 32768.0;
    // Headroom left for overlapping sounds, yet clearly audible.
    EXPECT_LE(peak, 0.8 * 32767);
    EXPECT_GE(peak, 0.3 * 32767);
    EXPECT_GE(rms, 0.01);
    // Starts and ends at silence: no click at either end, nor where the loop wraps.
    EXPECT_LE(std::abs(static_cast<int>(s.front())), 300);
    EXPECT_LE(std::abs(static_cast<int>(s.back())), 300);
  }
}

TEST(SoundSynth, SameNameGivesSameSamples) {
  for (std::string_view name : SoundSynth::Names()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(SoundSynth::Make(name).Samples(), SoundSynth::Make(name).Samples());
  }
}

// A run with no sound device keeps the clips' lengths alone; they must be the made clips' lengths,
// at the mixer's rates and pitches too.
TEST(SoundSynth, ALengthOnlyClipLastsAsLongAsTheMadeOneAndHoldsNoSamples) {
  const SoundBank made = SoundBank::Synthesised();
  const SoundBank lengths = SoundBank::Lengths();
  ASSERT_EQ(lengths.Clips().size(), made.Clips().size());
  for (const auto& clip : made.Clips()) {
    SCOPED_TRACE(clip->Name());
    const AudioClip* length = lengths.Find(clip->Name());
    ASSERT_NE(length, nullptr);
    EXPECT_TRUE(length->Samples().empty());
    EXPECT_EQ(length->FrameCount(), clip->FrameCount());
    EXPECT_EQ(length->Duration(), clip->Duration());
    const AudioClip fast = length->Resampled(48000, 2, 1.3f);
    EXPECT_TRUE(fast.Samples().empty());
    EXPECT_EQ(fast.FrameCount(), clip->Resampled(48000, 2, 1.3f).FrameCount());
  }
}

}  // namespace
}  // namespace plk
