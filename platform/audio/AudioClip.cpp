/*
 * Holds sounds as interleaved 16-bit samples, or as a frame count alone, and converts them to
 * another rate, channel count and pitch. Both constructors settle the frame count, which Duration
 * and Resampled then use, so length arithmetic is the same with or without samples. Resampled
 * leaves its source untouched and builds the result through whichever constructor fits.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>
#include <cmath>

namespace plk {

// frames_ is computed from samples_ after the move, so samples_ must stay declared before frames_
// in the class.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)),
      frames_(samples_.size() / static_cast<size_t>(channels)) {
  assert(sampleRate_ > 0);
  assert(channels_ == 1 || channels_ == 2);
  assert(samples_.size() % static_cast<size_t>(channels_) == 0);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, size_t frames)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(frames) {
  assert(sampleRate_ > 0);
  assert(channels_ == 1 || channels_ == 2);
}

float AudioClip::Duration() const {
  return static_cast<float>(FrameCount()) / static_cast<float>(sampleRate_);
}

AudioClip AudioClip::Resampled(int sampleRate, int channels, float pitch) const {
  assert(sampleRate > 0 && (channels == 1 || channels == 2) && pitch > 0.0f);
  const size_t inFrames = FrameCount();
  // Source frames advanced per output frame.
  const double step = static_cast<double>(sampleRate_) * pitch / sampleRate;
  // Rounding up keeps every read position below inFrames: 5 frames at step 2 give ceil(2.5) = 3
  // outputs, read at 0, 2 and 4.
  const size_t outFrames = inFrames == 0 ? 0 : static_cast<size_t>(std::ceil(inFrames / step));
  if (samples_.empty()) return AudioClip(name_, sampleRate, channels, outFrames);

  // One input frame as `channels` values, folded or spread from the clip's layout.
  auto frame = [&](size_t i, float* out) {
    const int16_t* s = &samples_[i * channels_];
    if (channels_ == channels) {
      for (int c = 0; c < channels; ++c) out[c] = s[c];
    } else if (channels_ == 1) {
      out[0] = out[1] = s[0];
    } else {
      out[0] = 0.5f * (static_cast<float>(s[0]) + s[1]);
    }
  };

  std::vector<int16_t> out(outFrames * channels);
  for (size_t o = 0; o < outFrames; ++o) {
    const double pos = o * step;
    const size_t i = static_cast<size_t>(pos);
    const float t = static_cast<float>(pos - i);
    float a[2], b[2];
    frame(i, a);
    // The last frame has no successor and blends with itself, which holds its value instead of
    // reading past the end.
    frame(i + 1 < inFrames ? i + 1 : i, b);
    for (int c = 0; c < channels; ++c)
      out[o * channels + c] = static_cast<int16_t>(std::lround(a[c] + (b[c] - a[c]) * t));
  }
  return AudioClip(name_, sampleRate, channels, std::move(out));
}

}  // namespace plk
