/*
 * Checks resampling on clips small enough to work out by hand: the length and rate of the result,
 * the values between input samples, and the change between one and two channels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"

namespace plk {
namespace {

// A mono ramp 0, 100, 200, ... at 1000 Hz: interpolated values are easy to predict.
AudioClip Ramp(int frames) {
  std::vector<int16_t> s(frames);
  // Values fit 16 bits up to index 327 (32700), so a ramp must not exceed 328 frames.
  for (int i = 0; i < frames; ++i) s[i] = static_cast<int16_t>(100 * i);
  return AudioClip("ramp", 1000, 1, std::move(s));
}

TEST(AudioClip, ResampledChangesLengthByRateAndPitchAndInterpolates) {
  const AudioClip ramp = Ramp(100);
  EXPECT_FLOAT_EQ(ramp.Duration(), 0.1f);

  // Frames are 100 * rate / 1000 / pitch: at 4000 Hz and pitch 2 that is 400 / 2 = 200.
  struct Case {
    int rate;
    float pitch;
    size_t frames;
  } cases[] = {
      {1000, 1.0f, 100}, {2000, 1.0f, 200}, {1000, 2.0f, 50}, {1000, 0.5f, 200}, {4000, 2.0f, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    SCOPED_TRACE(c.pitch);
    const AudioClip out = ramp.Resampled(c.rate, 1, c.pitch);
    EXPECT_EQ(out.FrameCount(), c.frames);
    EXPECT_EQ(out.SampleRate(), c.rate);
  }

  // Half speed: every other output sample falls halfway between two input samples.
  const AudioClip slow = ramp.Resampled(1000, 1, 0.5f);
  EXPECT_EQ(slow.Samples()[0], 0);
  EXPECT_EQ(slow.Samples()[1], 50);
  EXPECT_EQ(slow.Samples()[2], 100);
  // Output 21 reads input position 10.5, halfway between 1000 and 1100.
  EXPECT_EQ(slow.Samples()[21], 1050);
  EXPECT_EQ(slow.Name(), "ramp");
}

TEST(AudioClip, ResampledSpreadsMonoAndFoldsStereo) {
  const AudioClip stereo = Ramp(10).Resampled(1000, 2, 1.0f);
  ASSERT_EQ(stereo.Channels(), 2);
  ASSERT_EQ(stereo.FrameCount(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(stereo.Samples()[2 * i], 100 * static_cast<int>(i));
    EXPECT_EQ(stereo.Samples()[2 * i + 1], 100 * static_cast<int>(i));
  }

  // Samples alternate left and right, and folding averages each pair: (1000 - 200) / 2 = 400 and
  // (400 + 600) / 2 = 500.
  const AudioClip lr("lr", 1000, 2, {1000, -200, 400, 600});
  const AudioClip mono = lr.Resampled(1000, 1, 1.0f);
  EXPECT_EQ(mono.Samples(), (std::vector<int16_t>{400, 500}));
}

}  // namespace
}  // namespace plk
