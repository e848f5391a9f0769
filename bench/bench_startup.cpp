// The program as a player meets it, each process timed from its start to its exit and its peak
// resident memory read from the kernel, beside a floor measured in the same run: a bare program
// that opens an SDL window with an OpenGL ES 3 context, draws one frame and exits (this program
// run with --bare-window).
//   BM_ColdStart     plinkora in a window on a fresh data folder, from its start until it has shown
//                    its first frame and exited (--frames 1), against the floor's start to exit,
//                    the two run in turn (goal <= 1.3x); peak memory against the floor's; and
//                    the floor again with a four-sample window (floor_4x_ms)
//   BM_WindowPlay    ten seconds of bot play in a window: peak memory (goal <= floor + 25 MB)
//   BM_HeadlessPlay  a minute of bot play headless: peak memory (goal <= 20 MB)
// The window ones need a display (the benchmarks run under xvfb-run on a machine without one).
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Exit {
  double seconds = 0.0;
  double peakMb = 0.0;
  bool ok = false;
};

fs::path Self() { return fs::read_symlink("/proc/self/exe"); }
fs::path Game() { return Self().parent_path().parent_path() / "app" / "plinkora"; }

// Runs `args` (the program first) with its output discarded.
Exit Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Exit result;
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

bool HasDisplay(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;
  state.SkipWithError("no display: run the window benchmarks under xvfb-run");
  return false;
}

// A fresh data folder for each run, so every start is a first launch.
struct DataDir {
  DataDir() {
    std::string pattern = (fs::temp_directory_path() / "plk-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~DataDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

void BM_ColdStart(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  std::vector<double> game, bare, bareSampled, gameMb, bareMb;
  for (auto _ : state) {
    const DataDir data;
    const Exit floor = Run({Self().string(), "--bare-window"});
    const Exit ours = Run({Game().string(), "--size", "540x1170", "--frames", "1", "--data-dir",
                           data.path + "/data"});
    // The same floor with the game's four-sample window: how much of the start the window's
    // multisampling takes on this driver.
    const Exit sampled = Run({Self().string(), "--bare-window", "4"});
    if (!floor.ok || !ours.ok || !sampled.ok) {
      state.SkipWithError("a program did not start and end cleanly");
      return;
    }
    state.SetIterationTime(ours.seconds);
    game.push_back(ours.seconds);
    bare.push_back(floor.seconds);
    bareSampled.push_back(sampled.seconds);
    gameMb.push_back(ours.peakMb);
    bareMb.push_back(floor.peakMb);
  }
  state.counters["game_ms"] = Median(game) * 1e3;
  state.counters["floor_ms"] = Median(bare) * 1e3;
  state.counters["ratio"] = Median(game) / Median(bare);
  state.counters["floor_4x_ms"] = Median(bareSampled) * 1e3;
  state.counters["game_peak_mb"] = Median(gameMb);
  state.counters["floor_peak_mb"] = Median(bareMb);
}

void BM_WindowPlay(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  for (auto _ : state) {
    const DataDir data;
    const Exit floor = Run({Self().string(), "--bare-window"});
    const Exit ours = Run({Game().string(), "--size", "540x1170", "--autoplay", "--seconds", "10",
                           "--data-dir", data.path + "/data"});
    if (!floor.ok || !ours.ok) {
      state.SkipWithError("a program did not start and end cleanly");
      return;
    }
    state.SetIterationTime(ours.seconds);
    state.counters["game_peak_mb"] = ours.peakMb;
    state.counters["floor_peak_mb"] = floor.peakMb;
    state.counters["over_floor_mb"] = ours.peakMb - floor.peakMb;
  }
}

void BM_HeadlessPlay(benchmark::State& state) {
  for (auto _ : state) {
    const DataDir data;
    const Exit ours = Run({Game().string(), "--headless", "--autoplay", "--seconds", "60",
                           "--data-dir", data.path + "/data"});
    if (!ours.ok) {
      state.SkipWithError("the game did not run cleanly");
      return;
    }
    state.SetIterationTime(ours.seconds);
    state.counters["peak_mb"] = ours.peakMb;
  }
}

BENCHMARK(BM_ColdStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowPlay)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HeadlessPlay)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The floor: an SDL window with an OpenGL ES 3.0 context, one cleared frame shown, and out.
// With `samples`, the window is multisampled and has a depth buffer, as the game's is.
int BareWindow(int samples) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  if (samples > 0) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        540, 1170, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 1;
  glClearColor(0.2f, 0.3f, 0.45f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  glFinish();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0)
    return BareWindow(argc > 2 ? std::atoi(argv[2]) : 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
