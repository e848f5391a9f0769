#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plk {

namespace {

constexpr float kTwoPi = 6.28318530718f;

enum class Wave { Sine, Triangle, SoftSquare, Noise };

// One voice of a sound: a wave gliding from one pitch to another under an attack / exponential
// decay envelope. Every voice fades out over its last few milliseconds, so nothing clicks.
struct Tone {
  Wave wave = Wave::Sine;
  float start = 0.0f;       // seconds into the clip
  float length = 0.1f;      // seconds
  float freqFrom = 440.0f;  // Hz
  float freqTo = 0.0f;      // Hz at the end of the glide; 0 = no glide
  float gain = 1.0f;
  float attack = 0.003f;  // seconds of linear rise
  float decay = 0.0f;     // time constant of the fall in seconds; 0 = held
  float cutoff = 0.0f;    // one-pole low-pass in Hz, softens squares and noise; 0 = none
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  // fraction of the frequency
};

struct Recipe {
  std::string_view name;
  float peak;    // loudest sample as a fraction of full scale
  float length;  // seconds; 0 = until the last tone ends
  std::vector<Tone> tones;
};

// Notes used below (equal temperament, A4 = 440 Hz).
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kA5 = 880.0f;
constexpr float kC6 = 1046.5f, kE6 = 1318.5f, kG6 = 1568.0f;

// One sound per paragraph reads better than one field per line.
// clang-format off
const std::array<Recipe, 10> kRecipes = {{
    // A light upward "pip" on every throw.
    {"tap", 0.55f, 0.0f,
     {{.length = 0.09f, .freqFrom = kE5, .freqTo = kE6 * 0.75f, .decay = 0.035f},
      {.length = 0.06f, .freqFrom = kE6, .freqTo = kE6 * 1.5f, .gain = 0.2f, .decay = 0.02f}}},
    // A rounded wooden knock when the piece lands on a wall.
    {"hit", 0.7f, 0.0f,
     {{.length = 0.2f, .freqFrom = 320.0f, .freqTo = 150.0f, .attack = 0.002f, .decay = 0.055f},
      {.wave = Wave::Triangle, .length = 0.1f, .freqFrom = 640.0f, .freqTo = 420.0f, .gain = 0.3f,
       .decay = 0.03f},
      {.wave = Wave::Noise, .length = 0.03f, .gain = 0.3f, .attack = 0.001f, .decay = 0.008f,
       .cutoff = 3000.0f}}},
    // A two-note chime, a fifth apart.
    {"perfectHit", 0.65f, 0.0f,
     {{.length = 0.35f, .freqFrom = kC6, .decay = 0.12f},
      {.length = 0.2f, .freqFrom = 2.0f * kC6, .gain = 0.25f, .decay = 0.05f},
      {.start = 0.07f, .length = 0.5f, .freqFrom = kG6, .decay = 0.16f},
      {.start = 0.07f, .length = 0.25f, .freqFrom = 2.0f * kG6, .gain = 0.2f, .decay = 0.06f}}},
    // A soft falling slide with a muffled burst.
    {"death", 0.7f, 0.0f,
     {{.wave = Wave::Triangle, .length = 0.65f, .freqFrom = 392.0f, .freqTo = 98.0f,
       .attack = 0.005f, .decay = 0.3f},
      {.wave = Wave::SoftSquare, .length = 0.55f, .freqFrom = 196.0f, .freqTo = 49.0f,
       .gain = 0.25f, .decay = 0.22f, .cutoff = 900.0f},
      {.wave = Wave::Noise, .length = 0.3f, .gain = 0.35f, .attack = 0.002f, .decay = 0.07f,
       .cutoff = 1200.0f}}},
    // A rising major arpeggio that settles on the octave.
    {"levelUp", 0.65f, 0.0f,
     {{.wave = Wave::Triangle, .length = 0.16f, .freqFrom = kC5, .decay = 0.08f},
      {.wave = Wave::Triangle, .start = 0.09f, .length = 0.16f, .freqFrom = kE5, .decay = 0.08f},
      {.wave = Wave::Triangle, .start = 0.18f, .length = 0.16f, .freqFrom = kG5, .decay = 0.08f},
      {.wave = Wave::Triangle, .start = 0.27f, .length = 0.55f, .freqFrom = kC6, .decay = 0.2f},
      {.start = 0.27f, .length = 0.5f, .freqFrom = 2.0f * kC6, .gain = 0.2f, .decay = 0.15f,
       .vibratoHz = 6.0f, .vibratoDepth = 0.01f}}},
    // A springy "boing" off a trampoline.
    {"bounce", 0.6f, 0.0f,
     {{.length = 0.24f, .freqFrom = 180.0f, .freqTo = 520.0f, .decay = 0.1f, .vibratoHz = 18.0f,
       .vibratoDepth = 0.04f},
      {.wave = Wave::Triangle, .length = 0.2f, .freqFrom = 90.0f, .freqTo = 260.0f, .gain = 0.3f,
       .decay = 0.08f}}},
    // One short beep per countdown digit.
    {"countdownTick", 0.5f, 0.0f,
     {{.length = 0.09f, .freqFrom = kA5, .decay = 0.03f},
      {.length = 0.05f, .freqFrom = 2.0f * kA5, .gain = 0.3f, .decay = 0.012f}}},
    // Tick and tock of a clock, one second that loops.
    {"ticking", 0.45f, 1.0f,
     {{.length = 0.04f, .freqFrom = 2400.0f, .attack = 0.001f, .decay = 0.01f},
      {.wave = Wave::Noise, .length = 0.02f, .gain = 0.4f, .attack = 0.001f, .decay = 0.004f,
       .cutoff = 6000.0f},
      {.start = 0.5f, .length = 0.04f, .freqFrom = 1800.0f, .attack = 0.001f, .decay = 0.01f},
      {.wave = Wave::Noise, .start = 0.5f, .length = 0.02f, .gain = 0.4f, .attack = 0.001f,
       .decay = 0.004f, .cutoff = 5000.0f}}},
    // A punchy thump with a bright sparkle for hits in burst mode.
    {"burstHit", 0.75f, 0.0f,
     {{.length = 0.3f, .freqFrom = 160.0f, .freqTo = 55.0f, .attack = 0.002f, .decay = 0.09f},
      {.wave = Wave::Noise, .length = 0.2f, .gain = 0.4f, .attack = 0.001f, .decay = 0.045f,
       .cutoff = 4000.0f},
      {.wave = Wave::SoftSquare, .length = 0.15f, .freqFrom = 440.0f, .freqTo = 880.0f,
       .gain = 0.18f, .decay = 0.05f, .cutoff = 2500.0f},
      {.start = 0.02f, .length = 0.28f, .freqFrom = kE6, .gain = 0.3f, .decay = 0.08f}}},
    // A soft, very short click for UI buttons.
    {"buttonClick", 0.45f, 0.0f,
     {{.length = 0.045f, .freqFrom = 1200.0f, .freqTo = 900.0f, .attack = 0.001f, .decay = 0.012f},
      {.wave = Wave::Noise, .length = 0.012f, .gain = 0.2f, .attack = 0.0005f, .decay = 0.003f,
       .cutoff = 5000.0f}}},
}};
// clang-format on

// Deterministic white noise in [-1, 1], so a clip is the same on every run.
struct Noise {
  uint32_t state = 0x9E3779B9u;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

void Render(const Tone& tone, int sampleRate, Noise& noise, std::vector<float>& out) {
  const size_t first = static_cast<size_t>(tone.start * sampleRate);
  const size_t count = static_cast<size_t>(tone.length * sampleRate);
  const float dt = 1.0f / static_cast<float>(sampleRate);
  const float fade = std::min(0.005f, tone.length * 0.25f);
  const float lowPass = tone.cutoff > 0.0f ? 1.0f - std::exp(-kTwoPi * tone.cutoff * dt) : 1.0f;
  const float glide = tone.freqTo > 0.0f ? tone.freqTo / tone.freqFrom : 1.0f;
  float phase = 0.0f;
  float filtered = 0.0f;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) * dt;
    float freq = tone.freqFrom * std::pow(glide, t / tone.length);
    if (tone.vibratoHz > 0.0f)
      freq *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    phase += freq * dt;
    phase -= std::floor(phase);

    float x = 0.0f;
    switch (tone.wave) {
      case Wave::Sine:
        x = std::sin(kTwoPi * phase);
        break;
      case Wave::Triangle:
        x = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        break;
      case Wave::SoftSquare:
        x = std::tanh(2.5f * std::sin(kTwoPi * phase)) / std::tanh(2.5f);
        break;
      case Wave::Noise:
        x = noise.Next();
        break;
    }
    filtered += lowPass * (x - filtered);

    float env = tone.attack > 0.0f ? std::min(1.0f, t / tone.attack) : 1.0f;
    if (tone.decay > 0.0f) env *= std::exp(-t / tone.decay);
    env *= std::clamp((tone.length - t) / fade, 0.0f, 1.0f);
    out[first + i] += tone.gain * env * filtered;
  }
}

const Recipe& RecipeOf(std::string_view name) {
  const auto it = std::find_if(kRecipes.begin(), kRecipes.end(),
                               [&](const Recipe& r) { return r.name == name; });
  assert(it != kRecipes.end() && "unknown synthesised sound");
  return *it;
}

size_t FramesOf(const Recipe& recipe, int sampleRate) {
  float length = recipe.length;
  if (length <= 0.0f)
    for (const Tone& t : recipe.tones) length = std::max(length, t.start + t.length);
  return static_cast<size_t>(length * sampleRate);
}

}  // namespace

std::span<const std::string_view> SoundSynth::Names() {
  static const auto names = [] {
    std::array<std::string_view, kRecipes.size()> n;
    for (size_t i = 0; i < kRecipes.size(); ++i) n[i] = kRecipes[i].name;
    return n;
  }();
  return names;
}

AudioClip SoundSynth::Length(std::string_view name, int sampleRate) {
  const Recipe& recipe = RecipeOf(name);
  return AudioClip(std::string(recipe.name), sampleRate, 1, FramesOf(recipe, sampleRate));
}

AudioClip SoundSynth::Make(std::string_view name, int sampleRate) {
  const Recipe& recipe = RecipeOf(name);
  std::vector<float> mix(FramesOf(recipe, sampleRate), 0.0f);
  Noise noise;
  for (const Tone& t : recipe.tones) Render(t, sampleRate, noise, mix);

  // Scale to the recipe's peak: loud enough to read, far from clipping when sounds overlap.
  float peak = 0.0f;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  const float scale = peak > 0.0f ? recipe.peak * 32767.0f / peak : 0.0f;
  std::vector<int16_t> pcm(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(mix[i] * scale));
  return AudioClip(std::string(recipe.name), sampleRate, 1, std::move(pcm));
}

}  // namespace plk
