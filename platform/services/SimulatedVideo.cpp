#include "platform/services/SimulatedVideo.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"

namespace plk {
namespace {
// Room for a placement's name in a record; the game's longest is 19 characters.
constexpr size_t kKindRoom = 32;
}  // namespace

SimulatedVideo::SimulatedVideo(Scene& scene, AudioSystem* audio)
    : clock_(scene.Clock()),
      audio_(audio),
      overlay_(scene, [this] { End(AdResult::Skipped); }),
      records_(kKept) {
  for (Record& r : records_) r.kind.reserve(kKindRoom);
}

void SimulatedVideo::Play(std::string_view kind, std::string_view network, std::string_view caption,
                          Viewer& viewer) {
  assert(!Playing() && "one video at a time");
  viewer_ = &viewer;
  startedAt_ = clock_.UnscaledTime();
  if (audio_) restoreVolume_ = audio_->Volume();
  Silence();
  // Once every record is used the oldest one takes the new video.
  if (shown_ == kKept)
    std::rotate(records_.begin(), records_.begin() + 1, records_.end());
  else
    ++shown_;
  Record& record = records_[shown_ - 1];
  record.kind.assign(kind);
  record.network.assign(network);
  record.result.reset();
  overlay_.Show(kind, caption);
  overlay_.SetProgress(0.0f, kLength);
}

void SimulatedVideo::Silence() {
  if (!audio_ || audio_->Volume() == 0.0f) return;
  // Someone turned the sound up under the video (a scene load's sound setting): that is the
  // volume to come back to.
  restoreVolume_ = audio_->Volume();
  audio_->SetVolume(0.0f);
}

void SimulatedVideo::End(AdResult result) {
  if (!Playing()) return;
  Viewer* viewer = viewer_;
  viewer_ = nullptr;
  overlay_.Hide();
  if (audio_) audio_->SetVolume(restoreVolume_);
  records_[shown_ - 1].result = result;
  viewer->VideoEnded(result);
}

void SimulatedVideo::DeliverEvents() {
  if (!Playing()) return;
  Silence();
  const double watched = clock_.UnscaledTime() - startedAt_;
  overlay_.SetProgress(static_cast<float>(watched / kLength), kLength - watched);
  if (watched + 1e-6 >= kLength) End(AdResult::Finished);
}

}  // namespace plk
