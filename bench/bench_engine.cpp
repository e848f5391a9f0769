// One frame of a scene the size of a busy course: 1,000 nodes with three small components each,
// every one overriding EveryFrame. Goals: <= 100 us a frame and no heap allocation in steady state.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "AllocCounter.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Scene.h"

namespace {

constexpr int kNodes = 1000;
constexpr float kFrameTime = 1.0f / 60.0f;

class Spin : public plk::Component {
 public:
  void EveryFrame() override { angle_ = std::fmod(angle_ + 90.0f * Clock().DeltaTime(), 360.0f); }

 private:
  float angle_ = 0.0f;
};

class Bob : public plk::Component {
 public:
  void EveryFrame() override {
    offset_ = 0.25f * std::sin(static_cast<float>(Clock().Time()) * 2.0f);
    benchmark::DoNotOptimize(offset_);
  }

 private:
  float offset_ = 0.0f;
};

class Tick : public plk::Component {
 public:
  void EveryFrame() override { benchmark::DoNotOptimize(++frames_); }

 private:
  int frames_ = 0;
};

void BuildCourse(plk::Scene& scene) {
  for (int i = 0; i < kNodes; ++i) {
    plk::SceneNode* node = scene.CreateNode("Node " + std::to_string(i));
    node->AddComponent<Spin>();
    node->AddComponent<Bob>();
    node->AddComponent<Tick>();
  }
}

void BM_EngineFrame(benchmark::State& state) {
  plk::Scene scene(1);
  scene.RegisterScene(0, BuildCourse);
  scene.LoadScene(0);
  // Past the first frames, where Started runs and the scene's lists settle.
  for (int i = 0; i < 10; ++i) scene.RunFrame(kFrameTime);

  const uint64_t before = plk::bench::AllocCount();
  for (auto _ : state) scene.RunFrame(kFrameTime);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(plk::bench::AllocCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["nodes"] = static_cast<double>(scene.NodeCount());
}

}  // namespace

BENCHMARK(BM_EngineFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
