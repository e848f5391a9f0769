// One revive cycle of the whole game scene, as the program runs it headless with both networks
// ready: the piece dies, the offer panel pulses and ticks, its video control opens the video
// overlay, the watched video brings a new piece onto the fourth wall, and the countdown holds the
// game until speed comes back. The cycle repeats in one scene (the run's one revive and its
// countdown are handed back between cycles, as a new run's would be). Goal: allocs_per_frame = 0
// in the frames of the offer, the video and the countdown after the first cycle. Counted on their
// own: the death and revive frames, which spawn the explosion and the new piece, and the second
// of play after the countdown, in which the new piece's body first meets the walls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "app/GameSystems.h"
#include "game/player/Player.h"
#include "game/rewards/Revive.h"
#include "game/scene/GameScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/services/SimulatedVideo.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/InputRouter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kOfferSeconds = 1.0f;
constexpr float kVideoSeconds = 1.0f;
constexpr float kCountdownSeconds = 3.0f;
constexpr float kPlayOnSeconds = 1.0f;

class ReviveCycle {
 public:
  ReviveCycle() : scene(1), systems(plk::InstallGameSystems(scene, {}, {1080, 2340})) {
    store = &scene.AddSystem(std::make_unique<plk::PrefsStore>());
    store->SetInt("TotalTimesGamePlayed", 1);
    store->SetInt("CanPlay", 1);
    const plk::AudioSystem* audio = systems.audio;
    scene.RegisterScene(
        0, [this, audio](plk::Scene& s) { refs = plk::BuildGameScene(s, audio->Sounds()); });
    scene.LoadScene(0);
    Frame();
    systems.input->PressControl("PlayButton");
    Seconds(2.0f);
  }

  // One frame; the heap allocations it made.
  uint64_t Frame() {
    const uint64_t before = plk::bench::AllocCount();
    scene.RunFrame(kDt);
    return plk::bench::AllocCount() - before;
  }
  uint64_t Seconds(float s) {
    uint64_t made = 0;
    for (int i = 0; i < static_cast<int>(s / kDt); ++i) made += Frame();
    frames += static_cast<int>(s / kDt);
    return made;
  }

  // One cycle: the allocations of its quiet frames (offer, video, countdown), of its two
  // spawning frames and of the play after the countdown.
  struct Counts {
    uint64_t quiet = 0;
    uint64_t spawning = 0;
    uint64_t playOn = 0;
    int quietFrames = 0;
  };
  Counts Cycle() {
    Counts c;
    frames = 0;
    if (plk::Player* piece = plk::Player::Instance(scene)) piece->Kill();
    c.spawning += Frame();
    c.quiet += Seconds(kOfferSeconds);
    systems.input->PressControl("ReviveVideoButton");
    c.quiet += Seconds(kVideoSeconds);
    systems.adVideo->End(plk::AdResult::Finished);
    c.spawning += Frame();
    c.quiet += Seconds(kCountdownSeconds);
    c.quietFrames = frames;
    c.playOn = Seconds(kPlayOnSeconds);
    plk::Revive& revive = *refs.rewards.revive;
    revive.playerRevived = false;
    revive.timeSincePaused = 0.0f;
    return c;
  }

  plk::Scene scene;
  plk::GameSystems systems;
  plk::PrefsStore* store = nullptr;
  plk::GameSceneRefs refs;
  int frames = 0;
};

void BM_ReviveCycle(benchmark::State& state) {
  ReviveCycle game;
  game.Cycle();  // the first time builds the caches: label textures, audio sources, tween slots
  uint64_t quiet = 0, spawning = 0, playOn = 0, quietFrames = 0, cycles = 0, revived = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const ReviveCycle::Counts c = game.Cycle();
    times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    quiet += c.quiet;
    spawning += c.spawning;
    playOn += c.playOn;
    quietFrames += static_cast<uint64_t>(c.quietFrames);
    ++cycles;
    if (plk::Player::Instance(game.scene)) ++revived;
  }
  std::sort(times.begin(), times.end());
  state.counters["allocs_per_frame"] =
      quietFrames ? static_cast<double>(quiet) / static_cast<double>(quietFrames) : 0.0;
  state.counters["spawn_allocs_per_cycle"] =
      cycles ? static_cast<double>(spawning) / static_cast<double>(cycles) : 0.0;
  state.counters["play_on_allocs_per_frame"] =
      cycles ? static_cast<double>(playOn) / static_cast<double>(cycles) / (kPlayOnSeconds / kDt)
             : 0.0;
  state.counters["quiet_frames_per_cycle"] =
      cycles ? static_cast<double>(quietFrames) / static_cast<double>(cycles) : 0.0;
  state.counters["cycles_revived"] = static_cast<double>(revived);
  state.counters["cycle_median_ms"] = times.empty() ? 0.0 : times[times.size() / 2] * 1e3;
}
BENCHMARK(BM_ReviveCycle)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
