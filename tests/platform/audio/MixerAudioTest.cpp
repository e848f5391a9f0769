/*
 * Runs MixerAudio::OpenOrSilent against SDL drivers picked through the environment: one that
 * cannot open, the machine's default, and "dummy". Each test checks the concrete backend that came
 * back and what was reported. In the driver-specific tests the backend then moves into an
 * AudioSystem, and an AudioSource is driven through it. The driver must be chosen before the
 * backend is opened, since SDL reads the variable when its audio starts.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerAudio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Scene.h"

namespace plk {
namespace {

// Chooses SDL's audio driver for one test: "dummy" plays into nothing at real-time pace, an
// unknown name makes opening fail as on a machine without sound.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(MixerAudio, WithoutADeviceFallsBackToSilentAndSaysSoOnce) {
  AudioDriver driver("no-such-driver");
  Scene scene;
  std::ostringstream log;
  auto backend = MixerAudio::OpenOrSilent(scene.Clock(), log);
  // Checked before the backend is moved into the AudioSystem, after which this pointer is empty.
  ASSERT_NE(dynamic_cast<RecordingAudio*>(backend.get()), nullptr);
  const std::string line = log.str();
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  EXPECT_NE(line.find("audio"), std::string::npos);

  // The game plays on as usual, and nothing more is reported.
  AudioSystem& audio = scene.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
  auto* source = scene.CreateNode("source")->AddComponent<AudioSource>();
  source->PlayOneShot(audio.Sounds().Find("hit"), 0.9f);
  source->SetClip(audio.Sounds().Find("ticking"));
  source->SetLoop(true);
  source->Play();
  scene.RunFrame(1.0f / 60);
  EXPECT_EQ(audio.PlayCount("hit"), 1);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(log.str(), line);
}

// Everything written to fd 2 while `fn` runs.
template <class Fn>
std::string CaptureStderr(Fn&& fn) {
  char path[] = "/tmp/plk-stderr-XXXXXX";
  const int file = mkstemp(path);
  // Flushed before the switch so that text already waiting goes to the real stderr, and again
  // after `fn` so that its own text reaches the file before fd 2 is put back.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(file, STDERR_FILENO);
  fn();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);
  return text;
}

TEST(MixerAudio, DefaultDeviceOpensOrStderrGetsOneLineOnly) {
  unsetenv("SDL_AUDIODRIVER");
  Scene scene;
  std::unique_ptr<AudioBackend> backend;
  const std::string err = CaptureStderr([&] { backend = MixerAudio::OpenOrSilent(scene.Clock()); });
  const bool opened = dynamic_cast<MixerAudio*>(backend.get()) != nullptr;
  // Both outcomes pass, since the machine may or may not have sound: an opened device must leave
  // stderr empty, a fallback must write one line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), opened ? 0 : 1) << err;
  EXPECT_EQ(err.rfind("audio: ", 0), opened ? std::string::npos : 0u) << err;
}

TEST(MixerAudio, PlaysLoopsOnMixerChannelsWithTheirGain) {
  AudioDriver driver("dummy");
  Scene scene;
  std::ostringstream log;
  auto backend = MixerAudio::OpenOrSilent(scene.Clock(), log);
  ASSERT_NE(dynamic_cast<MixerAudio*>(backend.get()), nullptr) << log.str();
  EXPECT_EQ(log.str(), "");
  // An argument of -1 asks for the current channel count without changing it; likewise, a volume
  // of -1 below only reads.
  EXPECT_EQ(Mix_AllocateChannels(-1), MixerAudio::kChannels);

  AudioSystem& audio = scene.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
  auto* source = scene.CreateNode("source")->AddComponent<AudioSource>();
  source->SetClip(&audio.Sounds().Get("ticking"));
  source->SetLoop(true);
  source->SetPitch(1.5f);
  source->SetVolume(0.5f);
  source->Play();
  ASSERT_TRUE(source->IsPlaying());
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);

  audio.SetVolume(0.5f);
  // Source and system gains multiply: 0.5 * 0.5 of MIX_MAX_VOLUME (128) is 32. The channel is
  // already playing, so the change must reach it without another Play.
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
  source->SetVolume(0.0f);
  EXPECT_EQ(Mix_Volume(0, -1), 0);
  EXPECT_TRUE(source->IsPlaying());

  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
}  // namespace plk
