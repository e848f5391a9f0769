// The progress store's two costs the game pays in play: a write (one transaction into the WAL) and
// a read served from the in-memory copy. Goals: write <= 50 us, read <= 1 us, reads allocate
// nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "platform/store/PrefsStore.h"

namespace {

// The store's folder for one benchmark run, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plk-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void AllocationsPerIteration(benchmark::State& state, uint64_t before) {
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(plk::bench::AllocCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_StoreWrite(benchmark::State& state) {
  ScratchFolder folder;
  plk::PrefsStore store(folder.Path());
  store.SetInt("TotalHits", 0);
  int hits = 0;
  const uint64_t before = plk::bench::AllocCount();
  for (auto _ : state) benchmark::DoNotOptimize(store.SetInt("TotalHits", ++hits));
  AllocationsPerIteration(state, before);
}

void BM_StoreCachedReadInt(benchmark::State& state) {
  ScratchFolder folder;
  plk::PrefsStore store(folder.Path());
  // A store the size of the game's: two dozen keys.
  for (int k = 0; k < 24; ++k) store.SetInt("Key" + std::to_string(k), k);
  store.SetInt("Diamond", 40);
  const uint64_t before = plk::bench::AllocCount();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Diamond"));
  AllocationsPerIteration(state, before);
}

void BM_StoreCachedReadString(benchmark::State& state) {
  ScratchFolder folder;
  plk::PrefsStore store(folder.Path());
  for (int k = 0; k < 24; ++k) store.SetInt("Key" + std::to_string(k), k);
  store.SetString("LastGiftReceived", "638412345678901234");
  const uint64_t before = plk::bench::AllocCount();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetString("LastGiftReceived").size());
  AllocationsPerIteration(state, before);
}

}  // namespace

BENCHMARK(BM_StoreWrite)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreCachedReadInt)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreCachedReadString)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
