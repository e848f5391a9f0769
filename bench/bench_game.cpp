// The whole game scene in play, played by the bot headless, beside floors measured in the same run:
//   BM_PlayFrame      one frame of game logic and physics (no drawing), its heap allocations, and
//                     its ratio to a bare Bullet step of the same world built directly with Bullet
//                     (goals: 0 allocations in steady play, ratio <= 1.5). The bare world has the
//                     game's bodies and shapes (meshes as meshes), and its piece follows the
//                     game's, so it lands and clings where the game's does; the two are timed in
//                     alternating order, so neither always runs with the other's data in cache;
//   BM_BotPlanning    the bot's look and decision for a frame against the frame it plays, their
//                     means (goal <= 1) and their 99th percentiles, the worst frames (goal <= 1);
//   BM_SceneReload    a reload into a new run (goal <= 1 ms), the most heap allocations of a
//                     reload after the first (goal 0), and the live object count across reloads,
//                     which must stay flat;
//   BM_RenderedFrame  a drawn frame (logic, physics and drawing) at 540 x 1170 and 1080 x 2340
//                     through the GLES back end offscreen against a raw clear plus one
//                     full-screen textured quad issued straight to GL in the same context
//                     (RawQuadFrame), interleaved (goal <= 2.5); multisampled, as a window is
//                     where the display offers it, and with the post pass (post_pass:1) beside.
// Times are medians of per-frame samples; only frames without a scene load count in play.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "PlayedGame.h"
#include "RawQuadFrame.h"
#include "platform/engine/Object.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/GlesBackend.h"

namespace plk {
namespace {

using Clock = std::chrono::steady_clock;
constexpr uint64_t kSeed = 3;
// Long enough for the level to climb into the rows of boxes and for every buffer to reach size.
constexpr float kWarmUpSeconds = 30.0f;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double Median(std::vector<double>& v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The value below which `share` of the samples lie (nearest rank).
double Percentile(std::vector<double>& v, double share) {
  if (v.empty()) return 0.0;
  const size_t rank =
      std::min(v.size() - 1, static_cast<size_t>(share * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(rank), v.end());
  return v[rank];
}

double Mean(const std::vector<double>& v) {
  double sum = 0.0;
  for (double x : v) sum += x;
  return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btTransform Pose(const SceneNode& node) {
  const glm::quat q = node.Rotation();
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(node.Position()));
}

// Every active collider of the game scene rebuilt directly in Bullet, as a plain Bullet program
// would hold them: the game's bodies dynamic with their mass and constraints, their poses and
// velocities taken from the game's before each step (so the piece lands and clings as the game's
// does), the rest kinematic and following their scene nodes, triggers without contact response.
class BareWorld {
 public:
  explicit BareWorld(const Scene& scene) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    std::vector<Collider*> colliders;
    scene.FindObjectsOfType(colliders);
    for (Collider* c : colliders) Add(*c);
  }
  ~BareWorld() {
    for (auto& o : objects_) world_.removeRigidBody(o.body.get());
  }

  void Step() {
    // A node gone with a reload leaves its copy where it was.
    for (Object& o : objects_) {
      const SceneNode* node = o.node.Get();
      if (!node) continue;
      if (const Body* b = o.gameBody.Get()) {
        o.body->setCenterOfMassTransform(Pose(*node));
        o.body->setLinearVelocity(Bt(b->Velocity()));
        o.body->setAngularVelocity(Bt(b->AngularVelocity()));
      } else {
        o.body->setWorldTransform(Pose(*node));
      }
    }
    world_.stepSimulation(Scene::kFixedStep, 0);
  }
  size_t Count() const { return objects_.size(); }
  // False once the game's piece it follows has gone (a new run spawns another).
  bool FollowsAPiece() const {
    for (const Object& o : objects_)
      if (o.gameBody.Get()) return true;
    return false;
  }

 private:
  struct Object {
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionShape> unscaled;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    Handle<SceneNode> node;
    Handle<Body> gameBody;
  };

  void Add(Collider& c) {
    SceneNode& node = c.Node();
    const glm::vec3 scale = node.LossyScale();
    const Body* body = c.AttachedBody();
    Object o;
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
      o.shape = std::make_unique<btBoxShape>(Bt(box->Size() * scale * 0.5f));
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
      o.shape = std::make_unique<btSphereShape>(sphere->Radius() * scale.x);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c); mesh && !body) {
      if (mesh->Indices().size() < 3) return;
      o.mesh = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(mesh->Indices().size() / 3),
          reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->Indices().data())),
          static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(mesh->Vertices().size()),
          const_cast<btScalar*>(&mesh->Vertices()[0].x), static_cast<int>(sizeof(glm::vec3)));
      o.unscaled = std::make_unique<btBvhTriangleMeshShape>(o.mesh.get(), true);
      o.shape = std::make_unique<btScaledBvhTriangleMeshShape>(
          static_cast<btBvhTriangleMeshShape*>(o.unscaled.get()), Bt(scale));
    } else {
      std::span<const glm::vec3> points;
      if (auto* hull = dynamic_cast<ConvexCollider*>(&c)) points = hull->Points();
      if (auto* m = dynamic_cast<MeshCollider*>(&c)) points = m->Vertices();
      if (points.empty()) return;
      auto hullShape = std::make_unique<btConvexHullShape>();
      for (const glm::vec3& p : points) hullShape->addPoint(Bt(p * scale), false);
      hullShape->recalcLocalAabb();
      o.shape = std::move(hullShape);
    }
    const float mass = body ? body->Mass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) o.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, o.shape.get(), inertia);
    info.m_startWorldTransform = Pose(node);
    o.body = std::make_unique<btRigidBody>(info);
    o.node = &node;
    if (!body) {
      o.body->setCollisionFlags(o.body->getCollisionFlags() |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      o.gameBody = const_cast<Body*>(body);
      o.body->setLinearFactor(btVector3(1, 1, 0));
      o.body->setAngularFactor(btVector3(0, 0, 1));
      o.body->setCcdMotionThreshold(0.1f);
      o.body->setCcdSweptSphereRadius(0.2f);
    }
    if (c.IsTrigger())
      o.body->setCollisionFlags(o.body->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.body->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(o.body.get());
    objects_.push_back(std::move(o));
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<Object> objects_;
};

void BM_PlayFrame(benchmark::State& state) {
  bench::PlayedGame game(kSeed);
  game.Seconds(kWarmUpSeconds);
  auto bare = std::make_unique<BareWorld>(game.scene);
  for (int i = 0; i < 60; ++i) bare->Step();

  std::vector<double> frames, steps;
  frames.reserve(1 << 20);
  steps.reserve(1 << 20);
  uint64_t allocs = 0, counted = 0, iteration = 0;
  for (auto _ : state) {
    game.bot.Act();
    const uint64_t load = game.scene.LoadCount();
    const bool bareFirst = ++iteration % 2 == 0;
    Clock::time_point b0, b1;
    if (bareFirst) {
      b0 = Clock::now();
      bare->Step();
      b1 = Clock::now();
    }
    const uint64_t before = bench::AllocCount();
    const auto t0 = Clock::now();
    game.scene.RunFrame(bench::PlayedGame::kDt);
    const auto t1 = Clock::now();
    const uint64_t made = bench::AllocCount() - before;
    if (!bareFirst) {
      b0 = Clock::now();
      bare->Step();
      b1 = Clock::now();
    }
    state.SetIterationTime(Seconds(t0, t1));
    // A frame that reloads the scene (the bot restarting) is a reload, measured on its own; the
    // bare world is built again around the next run's piece.
    if (game.scene.LoadCount() != load || !bare->FollowsAPiece()) {
      if (game.scene.LoadCount() == load) bare = std::make_unique<BareWorld>(game.scene);
      continue;
    }
    allocs += made;
    ++counted;
    frames.push_back(Seconds(t0, t1));
    steps.push_back(Seconds(b0, b1));
  }
  const double frame = Median(frames), step = Median(steps);
  state.counters["frame_median_us"] = frame * 1e6;
  state.counters["bare_step_median_us"] = step * 1e6;
  state.counters["ratio"] = step > 0.0 ? frame / step : 0.0;
  state.counters["allocs_per_frame"] = counted ? static_cast<double>(allocs) / counted : 0.0;
  state.counters["bodies"] = static_cast<double>(bare->Count());
  state.counters["hits"] = game.store->GetInt("TotalHits");
}

// The bot's look and decision (Act) against the frame that follows it, both timed on every frame.
void BM_BotPlanning(benchmark::State& state) {
  bench::PlayedGame game(kSeed);
  game.Seconds(kWarmUpSeconds);
  std::vector<double> plans, frames;
  plans.reserve(1 << 20);
  frames.reserve(1 << 20);
  for (auto _ : state) {
    const uint64_t load = game.scene.LoadCount();
    const auto t0 = Clock::now();
    game.bot.Act();
    const auto t1 = Clock::now();
    game.scene.RunFrame(bench::PlayedGame::kDt);
    const auto t2 = Clock::now();
    state.SetIterationTime(Seconds(t0, t1));
    if (game.scene.LoadCount() != load) continue;
    plans.push_back(Seconds(t0, t1));
    frames.push_back(Seconds(t1, t2));
  }
  // The mean too: the frames that weigh every moment to tap from a wall cost most.
  const double planMean = Mean(plans), frameMean = Mean(frames);
  // The worst frames: the bot's hundredth-worst planning against the frame's.
  const double planP99 = Percentile(plans, 0.99), frameP99 = Percentile(frames, 0.99);
  const double planMax = plans.empty() ? 0.0 : *std::max_element(plans.begin(), plans.end());
  const double plan = Median(plans), frame = Median(frames);
  state.counters["plan_median_us"] = plan * 1e6;
  state.counters["frame_median_us"] = frame * 1e6;
  state.counters["plan_mean_us"] = planMean * 1e6;
  state.counters["frame_mean_us"] = frameMean * 1e6;
  // The mean is the honest total; the median shows the common frame.
  state.counters["ratio"] = frameMean > 0.0 ? planMean / frameMean : 0.0;
  state.counters["median_ratio"] = frame > 0.0 ? plan / frame : 0.0;
  state.counters["plan_p99_us"] = planP99 * 1e6;
  state.counters["frame_p99_us"] = frameP99 * 1e6;
  state.counters["plan_max_us"] = planMax * 1e6;
  state.counters["p99_ratio"] = frameP99 > 0.0 ? planP99 / frameP99 : 0.0;
}

void BM_SceneReload(benchmark::State& state) {
  bench::PlayedGame game(kSeed);
  game.Seconds(5.0f);
  std::vector<double> times;
  times.reserve(1 << 16);
  uint32_t fewest = ~0u, most = 0;
  uint64_t allocs = 0;
  bool first = true;
  for (auto _ : state) {
    const uint64_t before = bench::AllocCount();
    const auto t0 = Clock::now();
    game.scene.LoadScene(0);
    game.scene.RunFrame(bench::PlayedGame::kDt);  // the new run's Started hooks
    const auto t1 = Clock::now();
    if (!first) allocs = std::max(allocs, bench::AllocCount() - before);
    first = false;
    state.SetIterationTime(Seconds(t0, t1));
    times.push_back(Seconds(t0, t1));
    const uint32_t live = Object::LiveCount();
    fewest = std::min(fewest, live);
    most = std::max(most, live);
  }
  state.counters["reload_median_ms"] = Median(times) * 1e3;
  state.counters["objects"] = most;
  state.counters["allocs_per_reload"] = static_cast<double>(allocs);
  state.counters["objects_spread"] = most - fewest;
}

void BM_RenderedFrame(benchmark::State& state) {
  std::string error;
  const auto smoothing = static_cast<GlesBackend::Smoothing>(state.range(2));
  std::unique_ptr<GlesBackend> backend = GlesBackend::CreateOffscreen(error, smoothing);
  if (!backend || backend->GetSmoothing() != smoothing) {
    state.SkipWithError(("no offscreen OpenGL ES smoothing so: " + error).c_str());
    return;
  }
  GlesBackend* gl = backend.get();
  const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  bench::PlayedGame game(kSeed, std::move(backend), size);
  game.Seconds(kWarmUpSeconds);
  bench::RawQuadFrame floor(size.x, size.y);
  if (!floor.Ok()) {
    state.SkipWithError("the floor's frame could not be set up");
    return;
  }
  std::vector<double> floors, frames;
  floors.reserve(1 << 16);
  frames.reserve(1 << 16);
  uint64_t glCalls = 0;
  for (auto _ : state) {
    const auto f0 = Clock::now();
    floor.Draw();
    gl->Finish();
    const auto f1 = Clock::now();
    game.bot.Act();
    const auto f2 = Clock::now();
    game.scene.RunFrame(bench::PlayedGame::kDt);
    gl->Finish();
    const auto f3 = Clock::now();
    state.SetIterationTime(Seconds(f2, f3));
    floors.push_back(Seconds(f0, f1));
    frames.push_back(Seconds(f2, f3));
    glCalls += gl->Stats().glCalls;
  }
  const double f = Median(floors), ours = Median(frames);
  state.counters["floor_median_ms"] = f * 1e3;
  state.counters["frame_median_ms"] = ours * 1e3;
  state.counters["ratio"] = f > 0.0 ? ours / f : 0.0;
  state.counters["draw_calls"] = gl->Stats().drawCalls;
  state.counters["gl_calls"] =
      static_cast<double>(glCalls) / static_cast<double>(state.iterations());
  std::printf("drawn frame %dx%d, %s: ratio=%.2f\n", size.x, size.y,
              smoothing == GlesBackend::Smoothing::Multisample ? "multisampled" : "post pass",
              f > 0.0 ? ours / f : 0.0);
}

BENCHMARK(BM_PlayFrame)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BotPlanning)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneReload)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderedFrame)
    ->UseManualTime()
    ->ArgNames({"w", "h", "post_pass"})
    ->Args({540, 1170, 0})
    ->Args({1080, 2340, 0})
    ->Args({540, 1170, 1})
    ->Args({1080, 2340, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plk

BENCHMARK_MAIN();
