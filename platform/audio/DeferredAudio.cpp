/*
 * Forwards each back-end call to a silent recorder until the real device is open, then to the
 * device. The opening thread leaves its result in opened_ and clears opening_; the main thread
 * takes the result over in HandOver, reached from Current or WaitForDevice. Because even the const
 * IsPlaying can trigger this, the state it changes is mutable.
 */
#include "platform/audio/DeferredAudio.h"

#include <cassert>
#include <ostream>

namespace plk {

DeferredAudio::DeferredAudio(const FrameClock& clock, int channels, Opener open, std::ostream& log)
    : log_(log), silent_(clock, channels) {
  prepared_.reserve(32);
  opener_ = std::thread([this, open = std::move(open)] {
    opened_ = open(openLog_);
    // Must follow the write of opened_: the release here pairs with the acquire in Current, so a
    // main thread that sees false also sees the finished result and log.
    opening_.store(false, std::memory_order_release);
  });
}

DeferredAudio::~DeferredAudio() {
  // The join comes first because the thread may still be writing openLog_. After a hand-over the
  // log has already been passed on, hence the test of device_.
  if (opener_.joinable()) opener_.join();
  // A run that never played a sound still says why it had none.
  if (!device_) log_ << openLog_.str();
}

void DeferredAudio::WaitForDevice() {
  if (opener_.joinable()) opener_.join();
  HandOver();
}

AudioBackend& DeferredAudio::Current() const {
  if (!device_ && !opening_.load(std::memory_order_acquire)) HandOver();
  if (device_) return *device_;
  return silent_;
}

void DeferredAudio::HandOver() const {
  if (device_) return;
  if (opener_.joinable()) opener_.join();
  assert(opened_ && opened_->ChannelCount() == ChannelCount());
  const std::string lines = openLog_.str();
  if (!lines.empty()) log_ << lines;
  device_ = std::move(opened_);
  // The clips are held by pointer, so they must live until this point. Preparing them before the
  // loops restart has their conversions ready for Play.
  for (const auto& [clip, pitch] : prepared_) device_->Prepare(*clip, pitch);
  prepared_.clear();
  // A loop started before the device opened plays on; a one-shot is already under way, let go.
  for (int ch = 0; ch < ChannelCount(); ++ch) {
    const RecordingAudio::Channel& c = silent_.ChannelState(ch);
    if (c.loop && silent_.IsPlaying(ch)) device_->Play(ch, *c.clip, c.pitch, c.gain, true);
  }
}

void DeferredAudio::Prepare(const AudioClip& clip, float pitch) {
  // Current may hand over during this very call; the pair then goes straight to the device, as the
  // waiting list has already been worked through.
  if (&Current() == &silent_)
    prepared_.emplace_back(&clip, pitch);
  else
    device_->Prepare(clip, pitch);
}

void DeferredAudio::Play(int channel, const AudioClip& clip, float pitch, float gain, bool loop) {
  Current().Play(channel, clip, pitch, gain, loop);
}

void DeferredAudio::SetGain(int channel, float gain) { Current().SetGain(channel, gain); }

void DeferredAudio::Halt(int channel) { Current().Halt(channel); }

bool DeferredAudio::IsPlaying(int channel) const { return Current().IsPlaying(channel); }

}  // namespace plk
