/*
 * Gets an audio backend from a module looked up at run time, with a silent recorder in its place
 * when the lookup fails. The background variant hands the same Open to a DeferredAudio as a
 * closure, so both ways share one fallback and one channel count.
 */
#include "app/MixerModule.h"

#include <ostream>
#include <string>
#include <utility>

#include "app/BackendModule.h"
#include "platform/audio/DeferredAudio.h"
#include "platform/audio/MixerAudio.h"
#include "platform/audio/MixerAudioModule.h"
#include "platform/audio/RecordingAudio.h"

namespace plk {

std::unique_ptr<AudioBackend> MixerModule::Open(const std::filesystem::path& folder,
                                                const FrameClock& clock, std::ostream& log) {
  std::string error;
  // The cast relies on the module's function having exactly the OpenMixerAudio signature.
  auto open = reinterpret_cast<OpenMixerAudio>(
      BackendModule::Find(folder, BackendModule::kMixer, kOpenMixerAudio, error));
  if (!open) {
    log << "audio: no sound module (" << error << "); the game runs without sound\n";
    return std::make_unique<RecordingAudio>(clock, MixerAudio::kChannels);
  }
  return std::unique_ptr<AudioBackend>(open(&clock, &log));
}

std::unique_ptr<AudioBackend> MixerModule::OpenInBackground(std::filesystem::path folder,
                                                            const FrameClock& clock,
                                                            std::ostream& log) {
  // The folder is moved into the closure so that it lasts until the deferred open; the clock is
  // captured by reference and must outlive that.
  return std::make_unique<DeferredAudio>(
      clock, MixerAudio::kChannels,
      [folder = std::move(folder), &clock](std::ostream& openLog) {
        return Open(folder, clock, openLog);
      },
      log);
}

}  // namespace plk
