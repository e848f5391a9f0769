#include "Launch.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/sdl/FirstPresentSignal.h"

extern char** environ;

namespace plk::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The descriptor the child is told to signal its first frame on.
constexpr int kChildSignal = 3;

// User and system seconds `pid` has run so far, from /proc (0 when it cannot be read).
double CpuSecondsOf(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE* f = std::fopen(path, "r");
  if (!f) return 0.0;
  char line[1024] = {};
  const size_t n = std::fread(line, 1, sizeof line - 1, f);
  std::fclose(f);
  line[n] = '\0';
  // The name in parentheses may hold spaces: fields are counted after its closing one.
  const char* p = std::strrchr(line, ')');
  if (!p) return 0.0;
  unsigned long user = 0, system = 0;
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) !=
      2)
    return 0.0;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// The peak resident kilobytes of `pid`'s present image (0 when it cannot be read).
double PeakKbOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  double kb = 0.0;
  while (status >> key)
    if (key == "VmHWM:" && status >> kb) return kb;
  return 0.0;
}

}  // namespace

Exit RunForPeak(const std::vector<std::string>& args) {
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
  // Stopped as it exits, with its memory still mapped; its signals are passed on unchanged.
  const bool traced = ptrace(PTRACE_SEIZE, pid, nullptr, PTRACE_O_TRACEEXIT) == 0;
  int status = 0;
  rusage usage{};
  double peakKb = 0.0;
  while (wait4(pid, &status, 0, &usage) == pid && WIFSTOPPED(status)) {
    const bool exiting = status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8));
    if (exiting) peakKb = PeakKbOf(pid);
    ptrace(PTRACE_CONT, pid, nullptr, exiting ? 0 : WSTOPSIG(status));
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.peakMb = peakKb / 1024.0;
  result.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  // Without its peak the run tells nothing.
  result.ok = traced && peakKb > 0.0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

Exit Run(const std::vector<std::string>& args, const Environment& extra) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> added{std::string(FirstPresentSignal::kVariable) + "=" +
                                 std::to_string(kChildSignal)};
  for (const auto& [name, value] : extra) added.push_back(name + "=" + value);
  std::vector<char*> environment;
  for (char** e = environ; *e; ++e) environment.push_back(*e);
  for (std::string& a : added) environment.push_back(a.data());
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
  double cpuAtFrame = 0.0;
  if (got == 1) {
    result.presented = std::chrono::duration<double>(Clock::now() - start).count();
    cpuAtFrame = CpuSecondsOf(pid);
  }
  close(ends[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  result.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  if (got == 1) result.cpuAfterFrame = std::max(0.0, result.cpuSeconds - cpuAtFrame);
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

fs::path Self() { return fs::read_symlink("/proc/self/exe"); }
fs::path Game() { return Self().parent_path().parent_path() / "app" / "plinkora"; }

bool HasDisplay(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;
  state.SkipWithError("no display: run the window benchmarks under xvfb-run");
  return false;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "plk-bench-XXXXXX").string();
  path = ::mkdtemp(pattern.data());
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path, ec);
}

namespace {

// The floor: an SDL window with an OpenGL ES 3.0 context at the game's size, cleared and shown
// once, or at 60 Hz for `seconds`, its first frame signalled as the game signals its own.
int BareWindow(double seconds) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        540, 1170, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 1;
  SDL_GL_SetSwapInterval(1);
  FirstPresentSignal presented = FirstPresentSignal::FromEnvironment();
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t start = SDL_GetPerformanceCounter();
  const uint64_t period = frequency / 60;
  for (uint64_t frame = 0;; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.2f, 0.3f, 0.45f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    presented.Presented();
    const uint64_t next = start + (frame + 1) * period;
    if (static_cast<double>(next - start) / static_cast<double>(frequency) > seconds) break;
    // A virtual X server's swap does not wait for a display: the floor paces itself.
    const uint64_t now = SDL_GetPerformanceCounter();
    if (next > now) SDL_Delay(static_cast<uint32_t>((next - now) * 1000 / frequency));
  }
  glFinish();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int MaybeBareWindow(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "--bare-window") != 0) return -1;
  if (std::strcmp(argv[2], "once") == 0) return BareWindow(0.0);
  if (std::strcmp(argv[2], "60hz") == 0 && argc > 3) return BareWindow(std::atof(argv[3]));
  return 2;
}

}  // namespace plk::bench
