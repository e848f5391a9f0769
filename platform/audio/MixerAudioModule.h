#pragma once
#include <iosfwd>

namespace plk {
class AudioBackend;
class FrameClock;
}  // namespace plk

// The mixer back end's module exports this one function: MixerAudio::OpenOrSilentOffMain, the
// back end handed to the caller, who deletes it. `clock` and `log` outlive the call, `clock` the
// back end too.
extern "C" plk::AudioBackend* plk_open_mixer_audio(const plk::FrameClock* clock, std::ostream* log);

namespace plk {
inline constexpr const char kOpenMixerAudio[] = "plk_open_mixer_audio";
using OpenMixerAudio = decltype(&plk_open_mixer_audio);
}  // namespace plk
