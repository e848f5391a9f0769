/*
 * Checks DeferredAudio, which accepts calls while the real device is still being opened elsewhere
 * and passes its state on once the device is there. A promise holds the opening back until the
 * test releases it, so before and after are chosen and not timed. The device notes the clips
 * prepared on it and forwards the rest to recorded channels, where the handover can be read.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <sstream>

#include "platform/audio/DeferredAudio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/SoundSynth.h"
#include "platform/engine/Scene.h"

namespace plk {
namespace {

// A device that records what it was given, opened when the test lets it.
class PreparingDevice final : public AudioBackend {
 public:
  explicit PreparingDevice(const FrameClock& clock) : channels_(clock) {}
  int ChannelCount() const override { return channels_.ChannelCount(); }
  // Keeps addresses, so the tests check for the very same clip and the clips must outlive the
  // list's use.
  void Prepare(const AudioClip& clip, float) override { prepared.push_back(&clip); }
  void Play(int ch, const AudioClip& clip, float pitch, float gain, bool loop) override {
    channels_.Play(ch, clip, pitch, gain, loop);
  }
  void SetGain(int ch, float gain) override { channels_.SetGain(ch, gain); }
  void Halt(int ch) override { channels_.Halt(ch); }
  bool IsPlaying(int ch) const override { return channels_.IsPlaying(ch); }
  const RecordingAudio& Channels() const { return channels_; }

  std::vector<const AudioClip*> prepared;

 private:
  RecordingAudio channels_;
};

struct SlowDevice {
  Scene scene;
  std::promise<void> letOpen;
  // Set by the opening function, so it is null until the device has been made; read it only after
  // the handover.
  PreparingDevice* device = nullptr;
  std::ostringstream log;
  AudioClip tap = SoundSynth::Make("tap");
  AudioClip ticking = SoundSynth::Make("ticking");

  std::unique_ptr<DeferredAudio> Open(const char* openLine) {
    // A promise gives out its future once, so Open can be called only once per SlowDevice. The
    // shared future can be copied, and so can the lambda holding it.
    return std::make_unique<DeferredAudio>(
        scene.Clock(), RecordingAudio::kDefaultChannels,
        [this, openLine, go = letOpen.get_future().share()](std::ostream& openLog) {
          go.wait();
          openLog << openLine;
          auto d = std::make_unique<PreparingDevice>(scene.Clock());
          // Noted before ownership is returned, so the pointer is good only as long as the
          // device's new owner keeps it.
          device = d.get();
          return d;
        },
        log);
  }
};

TEST(DeferredAudio, SilentUntilTheDeviceOpensThenHandsOverPreparedClipsAndLoops) {
  SlowDevice slow;
  auto audio = slow.Open("device: slow but there\n");
  audio->Prepare(slow.tap, 1.0f);
  audio->Play(0, slow.ticking, 1.0f, 0.5f, true);
  audio->Play(1, slow.tap, 1.0f, 1.0f, false);
  EXPECT_TRUE(audio->IsPlaying(0));
  EXPECT_FALSE(audio->HandedOver());
  EXPECT_EQ(slow.log.str(), "");

  slow.letOpen.set_value();
  audio->WaitForDevice();
  ASSERT_TRUE(audio->HandedOver());
  ASSERT_NE(slow.device, nullptr);
  // Only the clip passed to Prepare is listed; playing ticking earlier didn't add it.
  EXPECT_EQ(slow.device->prepared, std::vector<const AudioClip*>{&slow.tap});
  // The loop plays on on the device at its gain; the one-shot under way is let go.
  EXPECT_TRUE(slow.device->IsPlaying(0));
  EXPECT_EQ(slow.device->Channels().ChannelState(0).gain, 0.5f);
  EXPECT_FALSE(slow.device->IsPlaying(1));
  EXPECT_EQ(slow.log.str(), "device: slow but there\n");

  audio->Halt(0);
  EXPECT_FALSE(slow.device->IsPlaying(0));
  // Calls now reach the device directly, making this the second prepared clip.
  audio->Prepare(slow.ticking, 2.0f);
  EXPECT_EQ(slow.device->prepared.size(), 2u);
}

TEST(DeferredAudio, TheFirstCallAfterTheOpeningHandsOverWithoutWaiting) {
  SlowDevice slow;
  auto audio = slow.Open("");
  slow.letOpen.set_value();
  // The opening thread ends on its own; any call afterwards finds the device.
  while (!audio->HandedOver()) audio->IsPlaying(0);
  audio->Play(3, slow.tap, 1.0f, 1.0f, false);
  EXPECT_TRUE(slow.device->IsPlaying(3));
}

TEST(DeferredAudio, ARunThatNeverSoundedStillLogsWhyItHadNoDevice) {
  SlowDevice slow;
  {
    // The inner scope destroys the audio before the log is read, and no call is made after the
    // release, so the line has to arrive by the end of destruction.
    auto audio = slow.Open("audio: no audio device\n");
    slow.letOpen.set_value();
  }
  EXPECT_EQ(slow.log.str(), "audio: no audio device\n");
}

}  // namespace
}  // namespace plk
