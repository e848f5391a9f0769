/*
 * Opens the mixer back end under an unmangled C name, so a loader can find it by string.
 */
#include "platform/audio/MixerAudioModule.h"

#include <cassert>

#include "platform/audio/MixerAudio.h"

extern "C" __attribute__((visibility("default"))) plk::AudioBackend* plk_open_mixer_audio(
    const plk::FrameClock* clock, std::ostream* log) {
  assert(clock && log);
  return plk::MixerAudio::OpenOrSilentOffMain(*clock, *log).release();
}
