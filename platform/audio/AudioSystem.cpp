/*
 * Shares the back end's fixed channels among the sources' sounds and keeps a play count per clip
 * name. Start counts the play, picks a channel, records a Voice for it and then tells the back end
 * to play. The stop and volume calls scan the voices for the source's id. A voice outlasts a clip
 * that ends by itself, so whether a channel is sounding is asked of the back end.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/AudioSource.h"

namespace plk {

// The channel count is read from the member backend_, which is declared before voices_ and so is
// already set; the parameter has been moved from by then. The back end must not be null.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, SoundBank sounds)
    : sounds_(std::move(sounds)),
      backend_(std::move(backend)),
      voices_(static_cast<size_t>(backend_->ChannelCount())) {
  // Builds the map nodes here and then detaches them, so that Start can later move one into
  // played_ without allocating it. Clips sharing a name share one node.
  PlayCounts counts;
  for (const auto& clip : sounds_.Clips()) {
    backend_->Prepare(*clip, 1.0f);
    counts.emplace(clip->Name(), 0);
  }
  unplayed_.reserve(counts.size());
  while (!counts.empty()) unplayed_.push_back(counts.extract(counts.begin()));
}

void AudioSystem::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  for (size_t ch = 0; ch < voices_.size(); ++ch)
    if (voices_[ch].source.index != 0) backend_->SetGain(static_cast<int>(ch), Gain(voices_[ch]));
}

int AudioSystem::PlayCount(std::string_view clipName) const {
  const auto it = played_.find(clipName);
  return it == played_.end() ? 0 : it->second;
}

// Returns a free channel if there is one, else the one to take over, or -1 when all sounds are
// more important. With busy channels at priorities 100, 128 and 200, a newcomer at 128 takes the
// third, and one at 250 gets -1.
int AudioSystem::PickChannel(int priority) const {
  const int n = static_cast<int>(voices_.size());
  for (int ch = 0; ch < n; ++ch)
    if (!backend_->IsPlaying(ch)) return ch;
  int best = -1;
  for (int ch = 0; ch < n; ++ch) {
    const Voice& v = voices_[ch];
    if (v.priority < priority) continue;  // more important than the newcomer
    if (best < 0) {
      best = ch;
      continue;
    }
    const Voice& b = voices_[best];
    // Among equals at 128, a loop with serial 3 and one-shots with serials 5 and 9, the one-shot
    // with serial 5 is chosen.
    if (v.priority != b.priority ? v.priority > b.priority
        : v.loop != b.loop       ? !v.loop
                                 : v.serial < b.serial)
      best = ch;
  }
  return best;
}

void AudioSystem::Start(const AudioSource& source, const AudioClip& clip, float scale, bool main) {
  assert(source.IsActiveAndEnabled());
  auto it = played_.find(clip.Name());
  if (it == played_.end()) {
    const auto count = std::find_if(unplayed_.begin(), unplayed_.end(),
                                    [&clip](const auto& c) { return c.key() == clip.Name(); });
    if (count == unplayed_.end()) {
      // A clip from outside the bank.
      it = played_.emplace(clip.Name(), 0).first;
    } else {
      // The insert empties the node handle, so its slot is erased straight after.
      it = played_.insert(std::move(*count)).position;
      unplayed_.erase(count);
    }
  }
  ++it->second;

  const int ch = PickChannel(source.Priority());
  if (ch < 0) return;
  const bool loop = main && source.Loop();
  Voice& v = voices_[ch];
  // Overwriting the voice also takes the channel away from its former source, whose later Stop or
  // volume change no longer reaches it.
  v = Voice{.source = source.Id(),
            .sourceVolume = source.Volume(),
            .scale = scale,
            .priority = source.Priority(),
            .loop = loop,
            .main = main,
            .serial = ++serial_};
  backend_->Play(ch, clip, source.Pitch(), Gain(v), loop);
}

void AudioSystem::StopMain(const AudioSource& source) {
  for (size_t ch = 0; ch < voices_.size(); ++ch) {
    Voice& v = voices_[ch];
    if (v.main && v.source == source.Id()) {
      backend_->Halt(static_cast<int>(ch));
      // With the id cleared, later volume changes skip this channel.
      v.source = {};
    }
  }
}

void AudioSystem::StopAll(const AudioSource& source) {
  for (size_t ch = 0; ch < voices_.size(); ++ch) {
    Voice& v = voices_[ch];
    if (v.source == source.Id()) {
      backend_->Halt(static_cast<int>(ch));
      v.source = {};
    }
  }
}

bool AudioSystem::IsPlayingMain(const AudioSource& source) const {
  for (size_t ch = 0; ch < voices_.size(); ++ch) {
    const Voice& v = voices_[ch];
    if (v.main && v.source == source.Id() && backend_->IsPlaying(static_cast<int>(ch))) return true;
  }
  return false;
}

void AudioSystem::SourceVolumeChanged(const AudioSource& source) {
  for (size_t ch = 0; ch < voices_.size(); ++ch) {
    Voice& v = voices_[ch];
    if (v.source == source.Id()) {
      // The voice keeps its own copy of the source's volume, which SetVolume uses again when the
      // global volume changes.
      v.sourceVolume = source.Volume();
      backend_->SetGain(static_cast<int>(ch), Gain(v));
    }
  }
}

}  // namespace plk
