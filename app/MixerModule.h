#pragma once
#include <filesystem>
#include <iosfwd>
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace plk {

class FrameClock;

// Sound through the mixer back end's module, loaded only when a window opens.
class MixerModule {
 public:
  // Loads the module from `folder` and opens the default device with it, on the calling thread
  // (any but the main one: stderr is left alone). A module that is missing or not one, like a
  // missing device, writes one line to `log` and gives a silent RecordingAudio.
  static std::unique_ptr<AudioBackend> Open(const std::filesystem::path& folder,
                                            const FrameClock& clock, std::ostream& log);
  // The same on a thread of its own (a DeferredAudio), the module loaded there too: the caller
  // goes on at once, silent until the device has opened.
  static std::unique_ptr<AudioBackend> OpenInBackground(std::filesystem::path folder,
                                                        const FrameClock& clock, std::ostream& log);
};

}  // namespace plk
