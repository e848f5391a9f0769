// Thirty minutes of game time played headless by the bot, fast: the live object count and the
// resident memory are sampled every minute of play and must stay flat (no spawned object or
// buffer left behind by hops, deaths or restarts), and every heap allocation of every frame is
// counted, by anyone (goal: 0 a frame over every frame of the half hour: play, hits, deaths,
// revives, game overs, level changes, bursts, store writes, and the frames that reload the scene
// for a new run and start its components). Reported, not asserted; the reload frames' share is
// printed apart. The bot never dies by itself, so the soak makes it: each life it fumbles on
// purpose after a while (taps too fast), takes the revive video on every other offer and declines
// it on the others, and buys a burst at every other game over, so a run ends in a game over and a
// restart well within every minute. `--minutes=N` plays N minutes instead, for a quicker look;
// `--stacks` writes the stack of every allocation of a frame to stderr, each frame's stacks
// followed by a line saying whether that frame was a reload's ("== reload frame") or play's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "AllocCounter.h"
#include "PlayedGame.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/engine/Object.h"
#include "platform/services/SimulatedVideo.h"

namespace plk {
namespace {

int minutes = 30;  // of play after the first, which fills the buffers
bool stacks = false;
constexpr int kFramesPerMinute = 60 * 60;

// The soak's own player: the bot, made to meet the events it would otherwise never meet.
class EventfulPlay {
 public:
  // A life lasts this long before the fumble: a level-up's worth of hops, short enough that a
  // run's two lives (the first revived) end in a game over within a minute.
  static constexpr int kLifeFrames = 20 * 60;
  // Taps this many frames apart throw the piece off before it lands.
  static constexpr int kFumbleGap = 6;
  // How long an offer or the video shows before the soak answers it, as a person would.
  static constexpr int kAnswerFrames = 30;
  static constexpr int kVideoFrames = 60;
  // Diamonds to start with: enough for a burst at every other game over of a long soak.
  static constexpr int kDiamonds = 100000;

  struct Events {
    int deaths = 0;
    int revives = 0;
    int declines = 0;
    int gameOvers = 0;
    int levelUps = 0;
    int bursts = 0;
  };

  explicit EventfulPlay(uint64_t seed) : game(seed) {
    game.store->SetInt("Diamond", kDiamonds);
    game.scene.LoadScene(0);
  }

  // The soak's hands, then the frame.
  void Frame() {
    Act();
    game.scene.RunFrame(bench::PlayedGame::kDt);
    Observe();
  }

  const Events& Seen() const { return seen_; }

  bench::PlayedGame game;

 private:
  void Act() {
    if (video_ > 0 && --video_ == 0) game.systems.adVideo->End(AdResult::Finished);
    // An answer whose control is not up yet is tried again next frame.
    if (answerIn_ > 0 && --answerIn_ == 0 && !Answer()) answerIn_ = 1;
    if (lifeFrames_ >= kLifeFrames) {
      if (lifeFrames_++ % kFumbleGap == 0) game.hands.Tap();
      return;
    }
    game.bot.Act();
  }

  // The offer after a death, or the game-over panel's burst, answered on alternate occasions;
  // false while the control to press is not up.
  bool Answer() {
    constexpr auto pressed = ScriptedInput::PressResult::Pressed;
    if (offer_) {
      const bool take = (seen_.revives + seen_.declines) % 2 == 0;
      const char* control = take ? "ReviveVideoButton" : "ReviveCloseButton";
      if (game.hands.Press(control) != pressed) return false;
      if (take) {
        ++seen_.revives;
        video_ = kVideoFrames;
      } else {
        ++seen_.declines;
      }
      return true;
    }
    if (seen_.gameOvers % 2 == 1) return true;
    return game.hands.Press("BurstModeButton") == pressed;
  }

  void Observe() {
    const GameManager* gm = GameManager::Instance(game.scene);
    if (!gm) return;
    // A reload for a new run drops an answer still waiting.
    if (gm->gameState == GameManager::GameState::NotStarted) answerIn_ = 0;
    const bool alive = Player::Instance(game.scene) != nullptr;
    const bool started = gm->gameState == GameManager::GameState::Started;
    if (started && alive) {
      if (!wasAlive_) lifeFrames_ = 0;
      if (lifeFrames_ < kLifeFrames) ++lifeFrames_;
    }
    // The death that ends the run finds it over already.
    if (wasAlive_ && !alive) {
      ++seen_.deaths;
      lifeFrames_ = 0;
      offer_ = true;
      answerIn_ = kAnswerFrames;
    }
    const bool over = gm->gameState == GameManager::GameState::Over;
    if (over && !wasOver_) {
      ++seen_.gameOvers;
      offer_ = false;
      answerIn_ = kAnswerFrames;
    }
    // A bought burst plays in the next run.
    const bool burstBought = game.store->GetInt("BurstMode") == 1;
    if (burstBought && !burstBought_) ++seen_.bursts;
    burstBought_ = burstBought;
    const int level = game.store->GetInt("Level");
    if (level > level_ && level_ > 0) ++seen_.levelUps;
    level_ = level;
    wasAlive_ = alive;
    wasOver_ = over;
  }

  Events seen_;
  int lifeFrames_ = 0;  // frames of the piece's life so far; the fumble runs past kLifeFrames
  int answerIn_ = 0;    // frames until the soak answers the offer or panel; 0 when none waits
  int video_ = 0;       // frames until the watched video ends; 0 when none plays
  bool offer_ = false;  // the answer due is the revive offer's (else the game-over panel's)
  bool wasAlive_ = false;
  bool wasOver_ = false;
  bool burstBought_ = false;
  int level_ = 0;
};

// Resident memory now, in megabytes (Linux).
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void BM_ThirtyMinutesOfPlay(benchmark::State& state) {
  for (auto _ : state) {
    EventfulPlay play(7);
    bench::PlayedGame& game = play.game;
    std::vector<uint32_t> objects;
    std::vector<double> memory;
    uint64_t allocs = 0, frames = 0, framesThatAllocated = 0, reloadAllocs = 0, reloads = 0;
    bool reloading = false;
    int lastGameOvers = 0;
    uint64_t lastGameOverFrame = 0, longestWithoutGameOver = 0;
    // The first minute fills the buffers that every run reuses; samples start after it.
    for (int minute = 0; minute <= minutes; ++minute) {
      for (int f = 0; f < kFramesPerMinute; ++f) {
        const uint64_t load = game.scene.LoadCount();
        if (stacks) bench::TraceAllocations(minute > 0);
        const uint64_t before = bench::AllocCount();
        play.Frame();
        const uint64_t made = bench::AllocCount() - before;
        if (stacks) bench::TraceAllocations(false);
        if (minute == 0) {
          lastGameOvers = play.Seen().gameOvers;
          continue;
        }
        // A reload for a new run, and the frame after it that starts the new scene's components.
        const bool starting = reloading;
        reloading = game.scene.LoadCount() != load;
        if (stacks && made)
          std::fprintf(stderr, "== %s frame\n", reloading || starting ? "reload" : "play");
        ++frames;
        allocs += made;
        if (made) ++framesThatAllocated;
        if (reloading || starting) {
          ++reloads;
          reloadAllocs += made;
        }
        if (play.Seen().gameOvers != lastGameOvers) {
          lastGameOvers = play.Seen().gameOvers;
          lastGameOverFrame = frames;
        }
        longestWithoutGameOver = std::max(longestWithoutGameOver, frames - lastGameOverFrame);
      }
      objects.push_back(Object::LiveCount());
      memory.push_back(ResidentMb());
      const EventfulPlay::Events& seen = play.Seen();
      std::printf(
          "minute %2d: %u objects, %.1f MB resident, %d hits, %d runs, %d deaths, %d revives, "
          "%d declined, %d game overs, %d level-ups, %d bursts, %llu allocs\n",
          minute + 1, objects.back(), memory.back(), game.store->GetInt("TotalHits"),
          game.store->GetInt("TotalTimesGamePlayed") - 1, seen.deaths, seen.revives, seen.declines,
          seen.gameOvers, seen.levelUps, seen.bursts, static_cast<unsigned long long>(allocs));
      std::fflush(stdout);
    }
    const auto [fewest, most] = std::minmax_element(objects.begin() + 1, objects.end());
    state.counters["objects_min"] = *fewest;
    state.counters["objects_max"] = *most;
    state.counters["rss_minute2_mb"] = memory[1];
    state.counters["rss_last_mb"] = memory.back();
    state.counters["rss_max_mb"] = *std::max_element(memory.begin(), memory.end());
    state.counters["hits"] = game.store->GetInt("TotalHits");
    state.counters["restarts"] = game.bot.Restarts();
    const EventfulPlay::Events& seen = play.Seen();
    state.counters["deaths"] = seen.deaths;
    state.counters["revives"] = seen.revives;
    state.counters["declined"] = seen.declines;
    state.counters["game_overs"] = seen.gameOvers;
    state.counters["level_ups"] = seen.levelUps;
    state.counters["bursts"] = seen.bursts;
    const double perFrame =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["allocs"] = static_cast<double>(allocs);
    state.counters["frames_that_allocated"] = static_cast<double>(framesThatAllocated);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["reload_frames"] = static_cast<double>(reloads);
    state.counters["reload_allocs"] = static_cast<double>(reloadAllocs);
    state.counters["longest_s_without_game_over"] =
        static_cast<double>(longestWithoutGameOver) / 60.0;
    // Against the floor of none at all.
    std::printf("allocations a frame over %llu frames (%llu reload frames): ratio=%.4f\n",
                static_cast<unsigned long long>(frames), static_cast<unsigned long long>(reloads),
                perFrame);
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
    else if (std::strcmp(argv[i], "--stacks") == 0)
      plk::stacks = true;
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
