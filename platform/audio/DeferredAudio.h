#pragma once
#include <atomic>
#include <functional>
#include <iosfwd>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/RecordingAudio.h"

namespace plk {

class FrameClock;

// A back end whose device opens on a thread of its own, so a sound device that is slow to answer
// (or absent, which SDL takes a tenth of a second to find out) never holds up the first frame.
// Until the device is there, sounds go to a silent recorder; the first call after it has opened
// hands over to it, prepares the clips asked for so far and carries on the loops still playing.
// Called from the main thread only; the opening thread touches nothing else.
class DeferredAudio final : public AudioBackend {
 public:
  // Makes the real back end, on the opening thread; it writes what went wrong to `log`.
  using Opener = std::function<std::unique_ptr<AudioBackend>(std::ostream& log)>;

  // `channels` must be the channel count of whatever `open` returns. The opener's log lines are
  // written to `log` on the main thread, at the hand-over.
  DeferredAudio(const FrameClock& clock, int channels, Opener open, std::ostream& log);
  ~DeferredAudio() override;

  // True once the opened back end has taken over.
  bool HandedOver() const { return device_ != nullptr; }
  // Waits for the opening thread and hands over (tests, and a run that must not start silent).
  void WaitForDevice();

  int ChannelCount() const override { return silent_.ChannelCount(); }
  void Prepare(const AudioClip& clip, float pitch) override;
  void Play(int channel, const AudioClip& clip, float pitch, float gain, bool loop) override;
  void SetGain(int channel, float gain) override;
  void Halt(int channel) override;
  bool IsPlaying(int channel) const override;

 private:
  // The back end to use now: the device once it has opened, else the recorder.
  AudioBackend& Current() const;
  void HandOver() const;

  std::ostream& log_;
  mutable RecordingAudio silent_;
  mutable std::unique_ptr<AudioBackend> device_;                      // null until handed over
  mutable std::vector<std::pair<const AudioClip*, float>> prepared_;  // asked for before that
  mutable std::unique_ptr<AudioBackend> opened_;                      // the opening thread's result
  std::ostringstream openLog_;       // written by the opening thread only
  std::atomic<bool> opening_{true};  // false once `opened_` is set
  mutable std::thread opener_;
};

}  // namespace plk
