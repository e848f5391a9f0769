#include "platform/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "platform/audio/RecordingAudio.h"

namespace plk {

namespace {
bool gOpen = false;  // SDL2_mixer has one device per process
// SDL's audio, once started, stays up for the process: stopping it waits a tenth of a second for
// its hot-plug thread, which is most of a start-up on a machine without sound.
bool gAudioStarted = false;

// Sends stderr to /dev/null while it lives. Sound libraries under SDL (ALSA's above all) print
// their own diagnostics while probing for a device; a machine without one gets our line only.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Off the main thread stderr cannot be sent away (the main thread's own lines would go with it),
// so ALSA, the one library here that prints while SDL probes it, is told to keep quiet instead.
// SDL loads the same libasound, error handler included; it stays loaded for that.
void SilenceAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static const bool silenced = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    auto set =
        alsa ? reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
    return set && set(&IgnoreAlsaError) == 0;
  }();
  (void)silenced;
}

int MixerVolume(float gain) {
  const float g = gain < 0.0f ? 0.0f : (gain > 1.0f ? 1.0f : gain);
  return static_cast<int>(std::lround(g * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<AudioBackend> MixerAudio::OpenOrSilent(const FrameClock& clock) {
  return OpenOrSilent(clock, std::cerr);
}

std::unique_ptr<AudioBackend> MixerAudio::OpenOrSilent(const FrameClock& clock, std::ostream& log) {
  return Open(clock, log, true);
}

std::unique_ptr<AudioBackend> MixerAudio::Open(const FrameClock& clock, std::ostream& log,
                                               bool quietStderr) {
  assert(!gOpen && "the mixer is already open");
  bool opened = false;
  std::string error;
  {
    std::optional<QuietStderr> quiet;
    if (quietStderr)
      quiet.emplace();
    else
      SilenceAlsa();
    // No format changes are allowed: SDL converts for the device, so our chunks always match.
    if (!gAudioStarted) gAudioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!gAudioStarted) {
      error = SDL_GetError();
    } else if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
      error = Mix_GetError();
    } else {
      opened = true;
    }
  }
  if (!opened) {
    log << "audio: no audio device (" << error << "); the game runs without sound\n";
    return std::make_unique<RecordingAudio>(clock, kChannels);
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  return std::unique_ptr<AudioBackend>(new MixerAudio(rate, channels));
}

std::unique_ptr<AudioBackend> MixerAudio::OpenOrSilentOffMain(const FrameClock& clock,
                                                              std::ostream& log) {
  return Open(clock, log, false);
}

MixerAudio::MixerAudio(int deviceRate, int deviceChannels)
    : deviceRate_(deviceRate), deviceChannels_(deviceChannels) {
  gOpen = true;
  Mix_AllocateChannels(kChannels);
  Mix_Volume(-1, MIX_MAX_VOLUME);
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  for (Converted& c : converted_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  gOpen = false;
}

Mix_Chunk* MixerAudio::ChunkFor(const AudioClip& clip, float pitch) {
  for (const Converted& c : converted_)
    if (c.source == &clip && c.pitch == pitch) return c.chunk;
  AudioClip pcm = clip.Resampled(deviceRate_, deviceChannels_, pitch);
  // The chunk only reads the samples; QuickLoad_RAW just takes a non-const pointer.
  auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm.Samples().data()));
  Mix_Chunk* chunk =
      Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(pcm.Samples().size() * sizeof(int16_t)));
  // A moved vector keeps its buffer, so the chunk stays valid as converted_ grows.
  converted_.push_back({&clip, pitch, std::move(pcm), chunk});
  return chunk;
}

void MixerAudio::Prepare(const AudioClip& clip, float pitch) { ChunkFor(clip, pitch); }

void MixerAudio::Play(int channel, const AudioClip& clip, float pitch, float gain, bool loop) {
  Mix_Chunk* chunk = ChunkFor(clip, pitch);
  if (!chunk) return;
  Mix_Volume(channel, MixerVolume(gain));
  Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudio::SetGain(int channel, float gain) { Mix_Volume(channel, MixerVolume(gain)); }

void MixerAudio::Halt(int channel) { Mix_HaltChannel(channel); }

bool MixerAudio::IsPlaying(int channel) const { return Mix_Playing(channel) != 0; }

}  // namespace plk
