// Thirty minutes of game time played headless by the bot, fast: the live object count and the
// resident memory are sampled every minute of play and must stay flat (no spawned object or
// buffer left behind by hops, deaths or restarts), and every heap allocation of every frame is
// counted, by anyone (goal: 0 a frame in play, hits, deaths, level changes and store writes
// included; a frame that reloads the scene for a new run is counted apart). Reported, not
// asserted. `--minutes=N` plays N minutes instead, for a quicker look.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "AllocCounter.h"
#include "PlayedGame.h"
#include "platform/engine/Object.h"

namespace plk {
namespace {

int minutes = 30;  // of play after the first, which fills the buffers
constexpr int kFramesPerMinute = 60 * 60;

// Resident memory now, in megabytes (Linux).
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void BM_ThirtyMinutesOfPlay(benchmark::State& state) {
  for (auto _ : state) {
    bench::PlayedGame game(7);
    std::vector<uint32_t> objects;
    std::vector<double> memory;
    uint64_t playAllocs = 0, playFrames = 0, framesThatAllocated = 0, reloads = 0;
    // The first minute fills the buffers that every run reuses; samples start after it.
    for (int minute = 0; minute <= minutes; ++minute) {
      for (int f = 0; f < kFramesPerMinute; ++f) {
        const uint64_t load = game.scene.LoadCount();
        const uint64_t before = bench::AllocCount();
        game.Frame();
        const uint64_t made = bench::AllocCount() - before;
        if (minute == 0) continue;
        if (game.scene.LoadCount() != load) {
          ++reloads;
          continue;
        }
        ++playFrames;
        playAllocs += made;
        if (made) ++framesThatAllocated;
      }
      objects.push_back(Object::LiveCount());
      memory.push_back(ResidentMb());
      std::printf("minute %2d: %u objects, %.1f MB resident, %d hits, %d runs\n", minute + 1,
                  objects.back(), memory.back(), game.store->GetInt("TotalHits"),
                  game.store->GetInt("TotalTimesGamePlayed") - 1);
    }
    const auto [fewest, most] = std::minmax_element(objects.begin() + 1, objects.end());
    state.counters["objects_min"] = *fewest;
    state.counters["objects_max"] = *most;
    state.counters["rss_minute2_mb"] = memory[1];
    state.counters["rss_last_mb"] = memory.back();
    state.counters["rss_max_mb"] = *std::max_element(memory.begin(), memory.end());
    state.counters["hits"] = game.store->GetInt("TotalHits");
    state.counters["restarts"] = game.bot.Restarts();
    state.counters["allocs_per_frame"] =
        playFrames ? static_cast<double>(playAllocs) / static_cast<double>(playFrames) : 0.0;
    state.counters["frames_that_allocated"] = static_cast<double>(framesThatAllocated);
    state.counters["play_frames"] = static_cast<double>(playFrames);
    state.counters["reload_frames"] = static_cast<double>(reloads);
  }
}

BENCHMARK(BM_ThirtyMinutesOfPlay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace plk

int main(int argc, char** argv) {
  // Our own option is taken out before the library reads the rest.
  constexpr const char* kMinutesOption = "--minutes=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kMinutesOption, std::strlen(kMinutesOption)) == 0)
      plk::minutes = std::max(1, std::atoi(argv[i] + std::strlen(kMinutesOption)));
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
