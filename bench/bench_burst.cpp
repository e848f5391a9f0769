// The frames of one run of the real game: its opening burst (the piece driven through the course,
// a wall, box or spike broken every 0.1 to 0.2 s, fragments from the pools flying and fading)
// against the normal play that follows in the same run, the bot tapping. Goals: no allocation
// in the frames of either phase once the burst is a second old, apart from those that score a
// hit (whose read-outs render their new text), and the burst frame's median cost within 2x of
// the normal frame's (`ratio`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "AllocCounter.h"
#include "PlayedGame.h"
#include "game/run/GameManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kSeed = 1;
constexpr float kDt = plk::bench::PlayedGame::kDt;
// The burst's frames from its first second to its end; normal play from a second after it.
constexpr int kBurstFirst = 60;
constexpr int kBurstLast = 8 * 60;
constexpr int kNormalFirst = 9 * 60;
constexpr int kNormalLast = 30 * 60;

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BM_BurstRunFrame(benchmark::State& state) {
  std::vector<double> burst, normal;
  uint64_t burstAllocs = 0, normalAllocs = 0;
  uint64_t quietAllocs = 0, quietFrames = 0;  // frames without a hit, both phases
  for (auto _ : state) {
    plk::bench::PlayedGame game(kSeed);
    game.store->SetInt("BurstMode", 1);
    game.scene.LoadScene(0);
    // The bot presses play; the run's frames count from its first.
    while (plk::GameManager::Instance(game.scene)->gameState ==
           plk::GameManager::GameState::NotStarted)
      game.Frame();
    const uint64_t load = game.scene.LoadCount();
    for (int frame = 0; frame < kNormalLast && game.scene.LoadCount() == load; ++frame) {
      game.bot.Act();
      const int hitsBefore = plk::GameManager::Instance(game.scene)->HitsIn1Run();
      const uint64_t a0 = plk::bench::AllocCount();
      const auto t0 = Clock::now();
      game.scene.RunFrame(kDt);
      const auto t1 = Clock::now();
      const uint64_t made = plk::bench::AllocCount() - a0;
      const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
      if (game.scene.LoadCount() != load) break;
      const bool hit = plk::GameManager::Instance(game.scene)->HitsIn1Run() != hitsBefore;
      if (!hit && ((frame >= kBurstFirst && frame < kBurstLast) || frame >= kNormalFirst)) {
        quietAllocs += made;
        ++quietFrames;
      }
      if (frame >= kBurstFirst && frame < kBurstLast) {
        burst.push_back(us);
        burstAllocs += made;
      } else if (frame >= kNormalFirst) {
        normal.push_back(us);
        normalAllocs += made;
      }
    }
  }
  const double b = Median(burst), n = Median(normal);
  state.counters["burst_median_us"] = b;
  state.counters["normal_median_us"] = n;
  state.counters["ratio"] = n > 0.0 ? b / n : 0.0;
  state.counters["burst_frames"] = static_cast<double>(burst.size());
  state.counters["normal_frames"] = static_cast<double>(normal.size());
  state.counters["burst_allocs_per_frame"] =
      burst.empty() ? 0.0 : static_cast<double>(burstAllocs) / static_cast<double>(burst.size());
  state.counters["allocs_without_hit"] = static_cast<double>(quietAllocs);
  state.counters["frames_without_hit"] = static_cast<double>(quietFrames);
  state.counters["normal_allocs_per_frame"] =
      normal.empty() ? 0.0 : static_cast<double>(normalAllocs) / static_cast<double>(normal.size());
}
BENCHMARK(BM_BurstRunFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return plk::bench::RunCountingBullet(argc, argv); }
