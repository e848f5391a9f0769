// A burst run's frame against a frame of normal play. Both scenes hold the same course (12
// walls rising and sinking, a box row) and a pool of broken wall blocks (8 pieces each, bodies
// with their own hulls); in the burst scene one block breaks every 0.1 s: a pooled copy is
// handed out, its blast pushes the pieces apart, and it goes back to the pool after one second.
// Frames of the two are interleaved in one run. Goals: allocs_per_frame = 0 in both, and the
// breaking frame's cost as `ratio` of the plain one.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TemplatePool.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFracture.h"
#include "platform/render/MeshRenderer.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWalls = 12;
constexpr float kWallSpacing = 4.0f;
constexpr int kFragmentLayer = 9;
constexpr int kPieces = 8;
constexpr float kBreakEvery = 0.1f;
constexpr float kFragmentLife = 1.0f;
// A second of breaks every 0.1 s, and room to spare.
constexpr size_t kPoolSize = 12;
const glm::vec3 kWallBlock(2.5f, 6.0f, 2.0f);

float WallY(int wall, double time) {
  return -3.0f + 1.5f * static_cast<float>(std::sin(0.8 * time + wall));
}

plk::Template BrokenBlock(const std::vector<plk::MeshFragment>& pieces) {
  return {"Broken block", [&pieces](plk::SceneNode& root) {
            for (const plk::MeshFragment& f : pieces) {
              plk::SceneNode* piece = root.GetScene().CreateNode("piece", &root);
              piece->SetLayer(kFragmentLayer);
              piece->SetLocalPosition(f.offset);
              piece->AddComponent<plk::MeshRenderer>(f.mesh);
              piece->AddComponent<plk::ConvexCollider>(f.hull);
              piece->AddComponent<plk::Body>(0.2f);
            }
          }};
}

// Moves the course's walls every frame, as the wall component does.
class WallMover : public plk::Component {
 public:
  explicit WallMover(int index) : index_(index) {}
  void EveryFrame() override {
    Node().SetPosition(
        {kWallSpacing * static_cast<float>(index_), WallY(index_, Clock().Time()), 0.0f});
  }

 private:
  int index_;
};

// Breaks a block every kBreakEvery along the course and gives each back after kFragmentLife.
class Breaker : public plk::Component {
 public:
  Breaker(plk::TemplatePool& pool, bool breaking) : pool_(pool), breaking_(breaking) {
    found_.reserve(64);
  }
  void EveryFrame() override {
    const double now = Clock().Time();
    for (Broken& b : live_)
      if (b.node && now >= b.until) {
        pool_.Release(b.node.Get());
        b.node.Reset();
      }
    if (!breaking_ || now < nextBreak_) return;
    nextBreak_ += kBreakEvery;
    const int wall = breaks_++ % kWalls;
    const glm::vec3 at(kWallSpacing * static_cast<float>(wall), WallY(wall, now), 0.0f);
    plk::SceneNode* broken = pool_.Acquire(at);
    live_[static_cast<size_t>(breaks_) % live_.size()] = {broken, now + kFragmentLife};
    // The blast: the pieces around the block's centre, pushed away from it.
    auto* world = GetScene().GetSystem<plk::PhysicsWorld>();
    world->OverlapSphere(at, 4.0f, plk::LayerBit(kFragmentLayer), false, found_);
    for (plk::Collider* c : found_)
      if (plk::Body* body = c->AttachedBody()) body->AddExplosionForce(700.0f, at, 4.0f);
  }

 private:
  struct Broken {
    plk::Handle<plk::SceneNode> node;
    double until = 0.0;
  };
  plk::TemplatePool& pool_;
  bool breaking_;
  double nextBreak_ = 0.0;
  int breaks_ = 0;
  std::array<Broken, kPoolSize> live_{};
  std::vector<plk::Collider*> found_;
};

class Course {
 public:
  explicit Course(bool breaking) {
    scene_.AddSystem(std::make_unique<plk::PhysicsWorld>(scene_));
    for (int i = 0; i < kWalls; ++i) {
      plk::SceneNode* wall = scene_.CreateNode("Wall " + std::to_string(i));
      wall->AddComponent<plk::BoxCollider>(kWallBlock);
      wall->AddComponent<WallMover>(i);
      plk::SceneNode* box = scene_.CreateNode("Box " + std::to_string(i));
      box->SetPosition({kWallSpacing * static_cast<float>(i) + 2.0f, -5.0f, 0.0f});
      box->AddComponent<plk::BoxCollider>(glm::vec3(0.8f));
    }
    pool_ = std::make_unique<plk::TemplatePool>(scene_, BrokenBlock(pieces_), kPoolSize);
    scene_.CreateNode("Breaker")->AddComponent<Breaker>(*pool_, breaking);
  }
  void Frame() { scene_.RunFrame(kDt); }

 private:
  plk::Scene scene_;
  std::vector<plk::MeshFragment> pieces_ =
      plk::MeshFracture::Split(*plk::MeshFactory::Box(kWallBlock), kPieces, 3);
  std::unique_ptr<plk::TemplatePool> pool_;
};

void BM_BurstFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Course plain(false);
  Course burst(true);
  // Ten seconds first, so that every copy has been out many times and every list has its size.
  for (int i = 0; i < 600; ++i) {
    plain.Frame();
    burst.Frame();
  }
  Clock::duration plainTime{};
  Clock::duration burstTime{};
  uint64_t plainAllocs = 0;
  uint64_t burstAllocs = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t a0 = plk::bench::AllocCount();
    const auto t0 = Clock::now();
    plain.Frame();
    const auto t1 = Clock::now();
    const uint64_t a1 = plk::bench::AllocCount();
    burst.Frame();
    const auto t2 = Clock::now();
    burstAllocs += plk::bench::AllocCount() - a1;
    plainAllocs += a1 - a0;
    plainTime += t1 - t0;
    burstTime += t2 - t1;
    ++frames;
  }
  const double plainUs = std::chrono::duration<double, std::micro>(plainTime).count();
  const double burstUs = std::chrono::duration<double, std::micro>(burstTime).count();
  const double n = static_cast<double>(frames);
  state.counters["plain_us"] = plainUs / n;
  state.counters["burst_us"] = burstUs / n;
  state.counters["ratio"] = burstUs / plainUs;
  state.counters["plain_allocs_per_frame"] = static_cast<double>(plainAllocs) / n;
  state.counters["burst_allocs_per_frame"] = static_cast<double>(burstAllocs) / n;
}
BENCHMARK(BM_BurstFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
