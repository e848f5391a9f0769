#pragma once
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace plk::bench {

// What a launched program did, timed from its start.
struct Exit {
  double presented = 0.0;  // seconds to the first frame shown, 0 when none was
  double seconds = 0.0;    // seconds to the exit
  double peakMb = 0.0;
  double cpuSeconds = 0.0;     // user and system time over its whole life
  double cpuAfterFrame = 0.0;  // the same from its first frame on (0 without one)
  bool ok = false;             // exited cleanly

  // Exited cleanly having shown a frame (a window run).
  bool Shown() const { return ok && presented > 0.0; }
  // CPU-seconds per second from the first frame to the exit.
  double CpuShare() const {
    return seconds > presented ? cpuAfterFrame / (seconds - presented) : 0.0;
  }
};

// Environment variables added to a launch's own, as name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `args` (the program first) with its output discarded, told to signal its first frame.
Exit Run(const std::vector<std::string>& args, const Environment& extra = {});
// The same for a program that shows no frame, its peak read from its own image just before it
// exits (not ok when it cannot be read): a spawned child's ru_maxrss also holds what the process
// was before its exec (under posix_spawn, this benchmark's own pages), which would hide any peak
// below this program's.
Exit RunForPeak(const std::vector<std::string>& args);

// This benchmark program and the game beside it in the build.
std::filesystem::path Self();
std::filesystem::path Game();

// False, and the benchmark skipped, without a display to open windows on.
bool HasDisplay(benchmark::State& state);

double Median(std::vector<double> v);

// A fresh folder, removed with everything in it when this goes.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
};

// The floors run as `Self() --bare-window MODE`: MaybeBareWindow runs one and returns its exit
// status when the arguments ask for it, else -1.
//   once         an SDL window with an OpenGL ES 3 context that clears, swaps once and exits
//   60hz SECONDS the same window clearing and swapping at 60 Hz for SECONDS
int MaybeBareWindow(int argc, char** argv);

}  // namespace plk::bench
