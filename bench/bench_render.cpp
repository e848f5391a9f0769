// Frame cost of the GLES renderer at the phone's resolution, beside a floor measured in the same
// run: a raw clear and one full-screen textured quad issued straight to GL in the back end's
// context (RawQuadFrame). Both are drawn offscreen and finished on the GPU (llvmpipe without one),
// so the ratio holds across machines while the absolute times do not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "AllocCounter.h"
#include "RawQuadFrame.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GlesBackend.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Presentation.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

constexpr glm::ivec2 kScreen{1080, 2340};
constexpr int kMeshes = 40;
constexpr int kLabels = 12;
constexpr int kParticles = 200;

using Clock = std::chrono::steady_clock;

// The course's look at 1080 x 2340: walls and pieces, the read-outs, a trail and sparks.
struct BenchScene {
  Scene scene;
  RenderSystem* render = nullptr;
  TextLabel* labels[kLabels] = {};

  // A null `backend` draws nothing (headless).
  explicit BenchScene(std::unique_ptr<GlesBackend> backend) {
    render = &InstallPresentation(scene, std::move(backend), kScreen).render;
    SceneNode* camNode = scene.CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetEulerAngles({8.0f, -10.0f, 0.0f});
    camNode->SetPosition(-camNode->Forward() * 10.0f);
    camNode->AddComponent<Camera>()->backgroundColor = {0.2f, 0.3f, 0.45f, 1.0f};

    for (int i = 0; i < kMeshes; ++i) {
      SceneNode* n = scene.CreateNode("Mesh");
      n->SetPosition({-1.8f + 0.9f * (i % 5), -4.2f + 1.05f * (i / 5), 0.0f});
      const bool wall = i % 2 == 0;
      n->SetLocalScale(wall ? glm::vec3(0.6f, 0.9f, 0.6f) : glm::vec3(0.7f));
      n->SetEulerAngles({0.0f, 0.0f, 13.0f * i});
      auto mesh =
          wall ? MeshFactory::UnitBox() : MeshFactory::Piece(static_cast<PieceShape>(i % 16));
      n->AddComponent<MeshRenderer>(
          mesh, Material{.color = {0.3f + 0.015f * i, 0.6f, 0.9f - 0.02f * i, 1.0f}});
    }

    SceneNode* sparks = scene.CreateNode("Sparks");
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->maxParticles = kParticles;
    ps->rateOverTime = 0.0f;
    ps->shape = EmitShape::Circle;
    ps->radius = 2.0f;
    ps->startSpeed = {0.0f, 0.0f};
    ps->startLifetime = {1e6f, 1e6f};
    ps->startSize = {0.25f, 0.25f};
    ps->sprite = Icons::Get(Icon::SoftDot);
    ps->Emit(kParticles);

    SceneNode* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < kLabels; ++i) {
      SceneNode* n = scene.CreateNode("Label", canvas);
      n->SetLocalPosition({-270.0f + 540.0f * (i % 2), 1050.0f - 120.0f * (i / 2), 0.0f});
      labels[i] = n->AddComponent<TextLabel>();
      labels[i]->size = {500.0f, 100.0f};
      labels[i]->fontSize = 64.0f;
      labels[i]->SetText("Level " + std::to_string(i + 5));
    }
  }
};

void FrameVersusFloor(benchmark::State& state, bool changeLabels) {
  std::string error;
  auto backend = GlesBackend::CreateOffscreen(error);
  if (!backend) {
    state.SkipWithError(("no offscreen OpenGL ES: " + error).c_str());
    return;
  }
  GlesBackend* gl = backend.get();
  BenchScene bench(std::move(backend));
  bench::RawQuadFrame floor(kScreen.x, kScreen.y);
  if (!floor.Ok()) {
    state.SkipWithError("the floor's frame could not be set up");
    return;
  }
  for (int i = 0; i < 5; ++i) {  // warm-up: uploads, shader compiles, buffer growth
    bench.scene.RunFrame(1.0f / 60.0f);
    floor.Draw();
    gl->Finish();
  }

  double floorSeconds = 0.0, frameSeconds = 0.0;
  uint64_t uploads = 0, allocs = 0, frame = 0;
  std::string text;
  text.reserve(32);
  for (auto _ : state) {
    const auto f0 = Clock::now();
    floor.Draw();
    gl->Finish();
    const auto f1 = Clock::now();

    const uint64_t uploadsBefore = gl->Stats().textureUploads;
    const uint64_t allocsBefore = bench::AllocCount();
    if (changeLabels)
      for (TextLabel* l : bench.labels) {
        text = "Hits ";
        text += std::to_string(++frame % 1000);
        l->SetText(text);
      }
    // The scene stands still: drawn anyway, as the cost of a frame that moves.
    bench.render->RedrawNext();
    bench.scene.RunFrame(1.0f / 60.0f);
    gl->Finish();
    const auto f2 = Clock::now();
    allocs += bench::AllocCount() - allocsBefore;
    uploads += gl->Stats().textureUploads - uploadsBefore;

    const double ours = std::chrono::duration<double>(f2 - f1).count();
    floorSeconds += std::chrono::duration<double>(f1 - f0).count();
    frameSeconds += ours;
    state.SetIterationTime(ours);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floorSeconds / n * 1e3;
  state.counters["frame_ms"] = frameSeconds / n * 1e3;
  state.counters["ratio"] = frameSeconds / floorSeconds;
  state.counters["uploads_per_frame"] = uploads / n;
  state.counters["allocs_per_frame"] = allocs / n;
  state.counters["draw_calls"] = gl->Stats().drawCalls;
  state.counters["gl_calls"] = gl->Stats().glCalls;
}

// The same scene headless (the null back end): the visibility, particle and UI placement work that
// every run does, with its heap allocations per frame.
void BM_HeadlessFrame(benchmark::State& state) {
  BenchScene bench(nullptr);
  for (int i = 0; i < 5; ++i) bench.scene.RunFrame(1.0f / 60.0f);
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocCount();
    bench.scene.RunFrame(1.0f / 60.0f);
    allocs += bench::AllocCount() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / state.iterations();
}

void BM_FrameUnchangedLabels(benchmark::State& state) { FrameVersusFloor(state, false); }
void BM_FrameChangingLabels(benchmark::State& state) { FrameVersusFloor(state, true); }

BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUnchangedLabels)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameChangingLabels)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace plk

BENCHMARK_MAIN();
