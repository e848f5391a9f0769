// The program as a player meets it, each process timed from its start to its first frame on
// screen and to its exit, and its peak resident memory read from the kernel, beside floors measured
// in the same run: bare programs (this one run with --bare-window) that open an SDL window with an
// OpenGL ES 3 context, show one frame and exit. The floor's frame is a clear and one full-screen
// textured quad drawn with a small shader of its own, as any program that draws pays for; the
// clear-only floor (--bare-window clear) is kept beside it.
//   BM_ColdStart     plinkora in a window on a fresh data folder, showing one frame (--frames 1),
//                    against the floors, the three run in turn (goal <= 1.3x to the first frame):
//                    each to its first frame (game_ms, floor_ms, floor_clear_ms and their ratios)
//                    and to its exit (*_exit_ms); peak memory against the floor's
//   BM_WindowPlay    ten seconds of bot play in a window: peak memory (goal <= floor + 25 MB)
//   BM_HeadlessPlay  a minute of bot play headless: peak memory (goal <= 20 MB)
// The first frame is the one byte each program writes to an inherited descriptor right after its
// first swap (FirstPresentSignal); the benchmark stamps the time it reads it.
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
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/FirstPresentSignal.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Exit {
  double presented = 0.0;  // seconds from the start to the first frame shown, 0 when none was
  double seconds = 0.0;    // seconds from the start to the exit
  double peakMb = 0.0;
  bool ok = false;  // exited cleanly

  // Exited cleanly having shown a frame (a window run).
  bool Shown() const { return ok && presented > 0.0; }
};

fs::path Self() { return fs::read_symlink("/proc/self/exe"); }
fs::path Game() { return Self().parent_path().parent_path() / "app" / "plinkora"; }

// The descriptor the child is told to signal its first frame on.
constexpr int kChildSignal = 3;

// Runs `args` (the program first) with its output discarded.
Exit Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::string named =
      std::string(plk::FirstPresentSignal::kVariable) + "=" + std::to_string(kChildSignal);
  std::vector<char*> environment;
  for (char** e = environ; *e; ++e) environment.push_back(*e);
  environment.push_back(named.data());
  environment.push_back(nullptr);
  Exit result;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], kChildSignal);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  if (spawned != 0) {
    close(ends[0]);
    return result;
  }
  // The byte, or the end of the pipe when the child exits without showing a frame.
  char byte = 0;
  ssize_t got = 0;
  do {
    got = read(ends[0], &byte, 1);
  } while (got < 0 && errno == EINTR);
  if (got == 1) result.presented = std::chrono::duration<double>(Clock::now() - start).count();
  close(ends[0]);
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
  std::vector<double> game, floor, clear, gameExit, floorExit, clearExit, gameMb, floorMb;
  for (auto _ : state) {
    const DataDir data;
    const Exit quad = Run({Self().string(), "--bare-window"});
    const Exit ours = Run({Game().string(), "--size", "540x1170", "--frames", "1", "--data-dir",
                           data.path + "/data"});
    const Exit cleared = Run({Self().string(), "--bare-window", "clear"});
    if (!quad.Shown() || !ours.Shown() || !cleared.Shown()) {
      state.SkipWithError("a program did not show a frame and end cleanly");
      return;
    }
    state.SetIterationTime(ours.presented);
    game.push_back(ours.presented);
    floor.push_back(quad.presented);
    clear.push_back(cleared.presented);
    gameExit.push_back(ours.seconds);
    floorExit.push_back(quad.seconds);
    clearExit.push_back(cleared.seconds);
    gameMb.push_back(ours.peakMb);
    floorMb.push_back(quad.peakMb);
  }
  state.counters["game_ms"] = Median(game) * 1e3;
  state.counters["floor_ms"] = Median(floor) * 1e3;
  state.counters["floor_clear_ms"] = Median(clear) * 1e3;
  state.counters["ratio"] = Median(game) / Median(floor);
  state.counters["ratio_clear"] = Median(game) / Median(clear);
  state.counters["game_exit_ms"] = Median(gameExit) * 1e3;
  state.counters["floor_exit_ms"] = Median(floorExit) * 1e3;
  state.counters["floor_clear_exit_ms"] = Median(clearExit) * 1e3;
  state.counters["exit_ratio"] = Median(gameExit) / Median(floorExit);
  state.counters["exit_ratio_clear"] = Median(gameExit) / Median(clearExit);
  state.counters["game_peak_mb"] = Median(gameMb);
  state.counters["floor_peak_mb"] = Median(floorMb);
}

void BM_WindowPlay(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  for (auto _ : state) {
    const DataDir data;
    const Exit floor = Run({Self().string(), "--bare-window"});
    const Exit cleared = Run({Self().string(), "--bare-window", "clear"});
    const Exit ours = Run({Game().string(), "--size", "540x1170", "--autoplay", "--seconds", "10",
                           "--data-dir", data.path + "/data"});
    if (!floor.Shown() || !cleared.Shown() || !ours.Shown()) {
      state.SkipWithError("a program did not show a frame and end cleanly");
      return;
    }
    state.SetIterationTime(ours.seconds);
    state.counters["game_peak_mb"] = ours.peakMb;
    state.counters["floor_peak_mb"] = floor.peakMb;
    state.counters["floor_clear_peak_mb"] = cleared.peakMb;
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

// The floor's shader: a textured quad over the whole screen, its corners made from the vertex's
// index so that no vertex buffer is needed.
constexpr const char* kFloorVertex = R"(#version 300 es
out vec2 uv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kFloorFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
in vec2 uv;
out vec4 color;
void main() { color = texture(picture, uv); }
)";
constexpr int kFloorTexture = 64;  // the quad's picture, pixels a side

GLuint Compile(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  return compiled ? shader : 0;
}

// One full-screen textured quad: a shader compiled and linked, a small checked picture uploaded.
bool DrawQuad() {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kFloorVertex);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFloorFragment);
  if (!vertex || !fragment) return false;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) return false;
  std::vector<unsigned char> pixels(kFloorTexture * kFloorTexture * 4);
  for (int y = 0; y < kFloorTexture; ++y)
    for (int x = 0; x < kFloorTexture; ++x) {
      const unsigned char shade = ((x / 8 + y / 8) % 2) ? 220 : 60;
      unsigned char* p = &pixels[static_cast<size_t>((y * kFloorTexture + x) * 4)];
      p[0] = p[1] = p[2] = shade;
      p[3] = 255;
    }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kFloorTexture, kFloorTexture, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLuint vertices = 0;  // GLES 3 draws from a bound vertex array
  glGenVertexArrays(1, &vertices);
  glBindVertexArray(vertices);
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "picture"), 0);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  return glGetError() == GL_NO_ERROR;
}

// The floor: an SDL window with an OpenGL ES 3.0 context, one frame shown (a clear, and the quad
// unless `clearOnly`), the first frame signalled as the game signals its own, and out.
int BareWindow(bool clearOnly) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        540, 1170, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 1;
  plk::FirstPresentSignal presented = plk::FirstPresentSignal::FromEnvironment();
  glClearColor(0.2f, 0.3f, 0.45f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (!clearOnly && !DrawQuad()) return 1;
  SDL_GL_SwapWindow(window);
  presented.Presented();
  glFinish();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0)
    return BareWindow(argc > 2 && std::strcmp(argv[2], "clear") == 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
