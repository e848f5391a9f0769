// The program as a player meets it, each process timed from its start to its first frame on
// screen and to its exit, with its peak resident memory and CPU time read from the kernel, beside
// floors run in turn with it: a bare program (this one, --bare-window) that opens an SDL window
// with an OpenGL ES 3 context at the game's size, clears it and swaps (nothing compiled, nothing
// uploaded).
//   BM_FirstLaunch  plinkora showing one frame (--frames 1) on fresh data and cache folders and
//                   a fresh driver shader cache, against the floor (goal <= 1.5x to the first
//                   frame)
//   BM_WarmStart    the same as a returning player's second launch: on fresh folders one launch
//                   filled a second before it (goal <= 1.3x); later_ms is the launch after it, so
//                   a cache that only a second launch completes shows as the gap between the two
//   BM_Menu         ten seconds in the menu against the floor clearing and swapping at 60 Hz for
//                   as long: CPU-seconds per second from the first frame to the exit, the medians
//                   of three turns each (goal <= 5x)
//   BM_WindowPlay   ten seconds of bot play in a window: peak memory (goal <= floor + 25 MB)
//   BM_HeadlessPlay a minute of bot play headless: peak memory (goal <= 18 MB), beside the bare
//                    headless floor's (bare_headless: a Bullet world and an SQLite store alone)
//   BM_HeadlessBurst the same minute opening with a bought burst run (goal <= 18 MB)
// The first frame is the one byte each program writes to an inherited descriptor right after its
// first swap (FirstPresentSignal); the benchmark stamps the time it reads it.
// The window ones need a display (the benchmarks run under xvfb-run on a machine without one).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Launch.h"
#include "app/ProgressStore.h"
#include "platform/store/PrefsStore.h"

namespace plk::bench {
namespace {

const std::vector<std::string> kFloorOnce{Self().string(), "--bare-window", "once"};

std::vector<std::string> GameArgs(const std::string& folders, std::vector<std::string> more) {
  std::vector<std::string> args{Game().string(),   "--size",      "540x1170",        "--data-dir",
                                folders + "/data", "--cache-dir", folders + "/cache"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Where the driver keeps compiled shaders between launches.
Environment DriverCache(const std::string& folders) {
  return {{"MESA_SHADER_CACHE_DIR", folders + "/driver"}};
}

constexpr std::chrono::milliseconds kReturnAfter{1100};

// Alternating the floor and the game, so the two share the machine's load.
void StartVersusFloor(benchmark::State& state, bool firstLaunch) {
  if (!HasDisplay(state)) return;
  std::vector<double> game, floor, gameExit, floorExit, gameMb, floorMb, later;
  for (auto _ : state) {
    const TempDir folders;
    const std::vector<std::string> args = GameArgs(folders.path, {"--frames", "1"});
    const Environment driver = DriverCache(folders.path);
    // Timing only the second launch of each fresh set: a median over launches on one set of
    // folders would hide a second launch that is slower than the ones after it.
    if (!firstLaunch) {
      Run(args, driver);
      // The menu counts down to the next gift in seconds: a player who comes back later meets a
      // text the launch before did not set (and keep), as the timed launch does a second on.
      std::this_thread::sleep_for(kReturnAfter);
    }
    const Exit bare = Run(kFloorOnce);
    const Exit ours = Run(args, driver);
    const Exit next = firstLaunch ? ours : Run(args, driver);
    if (!bare.Shown() || !ours.Shown() || !next.Shown()) {
      state.SkipWithError("a program did not show a frame and end cleanly");
      return;
    }
    if (!firstLaunch) later.push_back(next.presented);
    state.SetIterationTime(ours.presented);
    game.push_back(ours.presented);
    floor.push_back(bare.presented);
    gameExit.push_back(ours.seconds);
    floorExit.push_back(bare.seconds);
    gameMb.push_back(ours.peakMb);
    floorMb.push_back(bare.peakMb);
  }
  const double ratio = Median(game) / Median(floor);
  state.counters["game_ms"] = Median(game) * 1e3;
  state.counters["floor_ms"] = Median(floor) * 1e3;
  state.counters["ratio"] = ratio;
  state.counters["game_exit_ms"] = Median(gameExit) * 1e3;
  state.counters["floor_exit_ms"] = Median(floorExit) * 1e3;
  state.counters["game_peak_mb"] = Median(gameMb);
  state.counters["floor_peak_mb"] = Median(floorMb);
  if (!firstLaunch) state.counters["later_ms"] = Median(later) * 1e3;
  std::printf("%s to the first frame: ratio=%.2f\n", firstLaunch ? "first launch" : "warm start",
              ratio);
}

void BM_FirstLaunch(benchmark::State& state) { StartVersusFloor(state, true); }
void BM_WarmStart(benchmark::State& state) { StartVersusFloor(state, false); }

constexpr const char* kMenuSeconds = "10";

void BM_Menu(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  TempDir kept;
  Run(GameArgs(kept.path, {"--frames", "1"}), DriverCache(kept.path));
  std::vector<double> game, floor;
  for (auto _ : state) {
    const Exit bare = Run({Self().string(), "--bare-window", "60hz", kMenuSeconds});
    const Exit ours = Run(GameArgs(kept.path, {"--seconds", kMenuSeconds}), DriverCache(kept.path));
    if (!bare.Shown() || !ours.Shown()) {
      state.SkipWithError("a program did not show a frame and end cleanly");
      return;
    }
    state.SetIterationTime(ours.seconds);
    game.push_back(ours.CpuShare());
    floor.push_back(bare.CpuShare());
  }
  const double ratio = Median(floor) > 0.0 ? Median(game) / Median(floor) : 0.0;
  state.counters["game_cpu_per_s"] = Median(game);
  state.counters["floor_cpu_per_s"] = Median(floor);
  state.counters["ratio"] = ratio;
  std::printf("menu, CPU-seconds per second: ratio=%.2f\n", ratio);
}

void BM_WindowPlay(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  for (auto _ : state) {
    const TempDir folders;
    const Exit floor = Run(kFloorOnce);
    const Exit ours =
        Run(GameArgs(folders.path, {"--autoplay", "--seconds", "10"}), DriverCache(folders.path));
    if (!floor.Shown() || !ours.Shown()) {
      state.SkipWithError("a program did not show a frame and end cleanly");
      return;
    }
    state.SetIterationTime(ours.seconds);
    state.counters["game_peak_mb"] = ours.peakMb;
    state.counters["floor_peak_mb"] = floor.peakMb;
    state.counters["over_floor_mb"] = ours.peakMb - floor.peakMb;
    std::printf("window peak over the floor: %.1f MB\n", ours.peakMb - floor.peakMb);
  }
}

// `burst`: the launch plays a bought burst run first, its pools' fragments in flight.
void HeadlessPlay(benchmark::State& state, bool burst) {
  for (auto _ : state) {
    const TempDir folders;
    const std::string data = folders.path + "/data";
    if (burst) OpenProgressStore(data)->SetInt("BurstMode", 1);
    const Exit floor =
        RunForPeak({(Self().parent_path() / "bare_headless").string(), folders.path});
    const std::vector<std::string> args{Game().string(),
                                        "--headless",
                                        "--autoplay",
                                        "--seconds",
                                        "60",
                                        "--data-dir",
                                        data,
                                        "--cache-dir",
                                        folders.path + "/cache"};
    const Exit ours = RunForPeak(args);
    if (!ours.ok || !floor.ok) {
      state.SkipWithError("the game or its floor did not run cleanly");
      return;
    }
    state.SetIterationTime(ours.seconds);
    state.counters["peak_mb"] = ours.peakMb;
    state.counters["floor_peak_mb"] = floor.peakMb;
    state.counters["over_floor_mb"] = ours.peakMb - floor.peakMb;
  }
}

void BM_HeadlessPlay(benchmark::State& state) { HeadlessPlay(state, false); }
void BM_HeadlessBurst(benchmark::State& state) { HeadlessPlay(state, true); }

BENCHMARK(BM_FirstLaunch)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
// Three turns: a few seconds' CPU of a bare window moves with the machine's load by half or more.
BENCHMARK(BM_Menu)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_WindowPlay)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HeadlessPlay)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HeadlessBurst)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace plk::bench

int main(int argc, char** argv) {
  if (const int status = plk::bench::MaybeBareWindow(argc, argv); status >= 0) return status;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
