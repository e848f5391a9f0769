#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Scene.h"
#include "platform/services/FallbackAdDesktop.h"
#include "platform/services/PrimaryAdDesktop.h"
#include "platform/services/SimulatedVideo.h"
#include "platform/ui/Presentation.h"

namespace plk::test {

// Takes the primary network's events, as the game's handler does.
struct EventLog final : Component, PrimaryAdNetwork::Receiver {
  std::vector<std::string> events;
  std::function<void(std::string_view)> then;  // runs after each event is logged
  void onAdEventReceived(std::string_view ev) override {
    events.emplace_back(ev);
    if (then) then(ev);
  }
};

// A headless scene with the UI, recording audio and both simulated networks, whose answers come
// in each frame's step 1; frames of 1/60 s of unscaled time.
struct AdTestScene {
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr const char* kReceiverName = "Ad Events";
  static constexpr const char* kGoodKey =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-0123456789abcdefghijkl";

  explicit AdTestScene(AdFill primaryFill = AdFill::Always, AdFill fallbackFill = AdFill::Always,
                       uint64_t seed = 1)
      : presentation(InstallPresentation(scene)),
        audio(scene.AddSystem(
            std::make_unique<AudioSystem>(std::make_unique<RecordingAudio>(scene.Clock())))),
        video(scene.AddSystem(std::make_unique<SimulatedVideo>(scene, &audio))),
        primary(
            scene.AddSystem(std::make_unique<PrimaryAdDesktop>(scene, video, primaryFill, seed))),
        fallback(scene.AddSystem(
            std::make_unique<FallbackAdDesktop>(scene.Clock(), video, fallbackFill, seed))) {
    log = scene.CreateNode(kReceiverName)->AddComponent<EventLog>();
  }

  // Key, start, consent and the receiver, as the game's start-up does; no load yet.
  void StartPrimary(std::string_view key = kGoodKey) {
    primary.SetSdkKey(key);
    primary.Initialise();
    primary.SetConsent("true");
    primary.SetEventReceiver(kReceiverName);
  }

  void Frame() { scene.RunFrame(kDt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

  // The events received since the last call.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> taken = std::move(log->events);
    log->events.clear();
    return taken;
  }

  Scene scene;
  Presentation presentation;
  AudioSystem& audio;
  SimulatedVideo& video;
  PrimaryAdDesktop& primary;
  FallbackAdDesktop& fallback;
  EventLog* log = nullptr;
};

}  // namespace plk::test
