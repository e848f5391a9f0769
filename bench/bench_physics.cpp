// One physics step of the course: 12 walls rising and sinking every step, 40 still parts and one
// piece with continuous detection that keeps landing on a moving wall, contact events on. Our
// step (node sync, Bullet step, contact events) is timed against a bare Bullet step of the same
// world built directly with Bullet, interleaved in one run. Goals: ratio <= 1.3, and no heap
// allocation per step in steady state (every heap allocation counted). BM_CourseStepBesideAPool
// adds a breakable's pool as the game keeps one: 2,000 fragments with bodies, made and parked at
// load, which must cost the step nothing (the bare world never has them).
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
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWalls = 12;
constexpr int kParts = 40;
constexpr float kWallSpacing = 4.0f;
constexpr int kPieceWall = 5;
constexpr int kCycle = 60;              // steps between drops of the piece
constexpr int kPooledFragments = 2000;  // about the game's fracture pools together
const glm::vec3 kWallSize(2.5f, 6.0f, 2.0f);
const glm::vec3 kPartSize(0.8f);

float WallY(int wall, int step) {
  return -3.0f +
         1.5f * std::sin(0.8f * kStep * static_cast<float>(step) + static_cast<float>(wall));
}
glm::vec3 PartPosition(int part) {
  return {2.0f + kWallSpacing * static_cast<float>(part % kWalls),
          -5.0f - static_cast<float>(part / kWalls), 0.0f};
}
glm::vec3 DropPosition(int step) {
  return {kWallSpacing * kPieceWall, WallY(kPieceWall, step) + 0.5f * kWallSize.y + 1.0f, 0.0f};
}
std::vector<glm::vec3> Hexagon() {
  std::vector<glm::vec3> points;
  for (int i = 0; i < 6; ++i) {
    const float a = 3.14159265f / 3.0f * static_cast<float>(i);
    for (float z : {-0.15f, 0.15f}) points.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), z});
  }
  return points;
}

class ContactCounter : public plk::Component {
 public:
  void ContactBegin(const plk::Contact&) override { ++events_; }
  void ContactStay(const plk::Contact&) override { ++events_; }
  void ContactEnd(const plk::Contact&) override { ++events_; }
  size_t Events() const { return events_; }

 private:
  size_t events_ = 0;
};

// The course through the engine and our physics.
class OurCourse {
 public:
  // With `pooled` fragments parked beside the course.
  explicit OurCourse(int pooled)
      : world_(scene_.AddSystem(std::make_unique<plk::PhysicsWorld>(scene_))) {
    for (int i = 0; i < kWalls; ++i) {
      plk::SceneNode* wall = scene_.CreateNode("Wall " + std::to_string(i));
      wall->SetPosition({kWallSpacing * static_cast<float>(i), WallY(i, 0), 0.0f});
      plk::SceneNode* block = scene_.CreateNode("Block", wall);
      block->AddComponent<plk::BoxCollider>(kWallSize);
      block->AddComponent<ContactCounter>();
      walls_[i] = wall;
    }
    for (int i = 0; i < kParts; ++i) {
      plk::SceneNode* part = scene_.CreateNode("Part " + std::to_string(i));
      part->SetPosition(PartPosition(i));
      part->AddComponent<plk::BoxCollider>(kPartSize);
    }
    piece_ = scene_.CreateNode("Piece");
    piece_->SetPosition(DropPosition(0));
    piece_->AddComponent<plk::ConvexCollider>(Hexagon());
    body_ = piece_->AddComponent<plk::Body>();
    body_->SetCollisionDetection(plk::Body::Detection::ContinuousDynamic);
    body_->SetConstraints(plk::Body::FreezePositionZ | plk::Body::FreezeRotationX |
                          plk::Body::FreezeRotationY | plk::Body::FreezeRotationZ);
    counter_ = piece_->AddComponent<ContactCounter>();
    plk::SceneNode* pool = scene_.CreateNode("Pool");
    const std::vector<glm::vec3> hull = Hexagon();
    for (int i = 0; i < pooled; ++i) {
      plk::SceneNode* fragment = scene_.CreateNode("Fragment", pool);
      fragment->AddComponent<plk::ConvexCollider>(hull);
      fragment->AddComponent<plk::Body>();
      fragment->SetActive(false);
    }
  }

  void Step() {
    ++step_;
    for (int i = 0; i < kWalls; ++i)
      walls_[i]->SetPosition({kWallSpacing * static_cast<float>(i), WallY(i, step_), 0.0f});
    if (step_ % kCycle == 0) {
      piece_->SetPosition(DropPosition(step_));
      body_->SetVelocity(glm::vec3(0.0f));
    }
    world_.FixedStep(kStep);
  }

  size_t PieceEvents() const { return counter_->Events(); }

 private:
  plk::Scene scene_;
  plk::PhysicsWorld& world_;
  std::array<plk::SceneNode*, kWalls> walls_{};
  plk::SceneNode* piece_ = nullptr;
  plk::Body* body_ = nullptr;
  ContactCounter* counter_ = nullptr;
  int step_ = 0;
};

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// The same course built directly with Bullet, as a plain Bullet program would.
class BareCourse {
 public:
  BareCourse() {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);  // as our world does: only what moves is refreshed
    wallShape_.setMargin(0.04f);
    for (int i = 0; i < kWalls; ++i) {
      btRigidBody* wall =
          Add(0.0f, &wallShape_, {kWallSpacing * static_cast<float>(i), WallY(i, 0), 0});
      wall->setCollisionFlags(wall->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      wall->setActivationState(DISABLE_DEACTIVATION);
      walls_[i] = wall;
    }
    for (int i = 0; i < kParts; ++i) Add(0.0f, &partShape_, PartPosition(i));
    const std::vector<glm::vec3> hull = Hexagon();
    pieceShape_ = std::make_unique<btConvexHullShape>(&hull[0].x, static_cast<int>(hull.size()),
                                                      static_cast<int>(sizeof(glm::vec3)));
    pieceShape_->setMargin(0.01f);
    piece_ = Add(1.0f, pieceShape_.get(), DropPosition(0));
    piece_->setActivationState(DISABLE_DEACTIVATION);
    piece_->setLinearFactor(btVector3(1, 1, 0));
    piece_->setAngularFactor(btVector3(0, 0, 0));
    piece_->setCcdSweptSphereRadius(0.4f);
    piece_->setCcdMotionThreshold(0.4f);
    piece_->setDamping(0.0f, 0.05f);
  }
  ~BareCourse() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  void Step() {
    ++step_;
    for (int i = 0; i < kWalls; ++i)
      walls_[i]->setWorldTransform(
          btTransform(btQuaternion::getIdentity(),
                      btVector3(kWallSpacing * static_cast<float>(i), WallY(i, step_), 0)));
    if (step_ % kCycle == 0) {
      piece_->setCenterOfMassTransform(
          btTransform(btQuaternion::getIdentity(), Bt(DropPosition(step_))));
      piece_->setLinearVelocity(btVector3(0, 0, 0));
    }
    world_.stepSimulation(kStep, 0);
  }

 private:
  btRigidBody* Add(float mass, btCollisionShape* shape, const glm::vec3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(at));
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    world_.addRigidBody(bodies_.back().get());
    return bodies_.back().get();
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  btBoxShape wallShape_{Bt(kWallSize * 0.5f)};
  btBoxShape partShape_{Bt(kPartSize * 0.5f)};
  std::unique_ptr<btConvexHullShape> pieceShape_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::array<btRigidBody*, kWalls> walls_{};
  btRigidBody* piece_ = nullptr;
  int step_ = 0;
};

void RunCourse(benchmark::State& state, int pooled) {
  using Clock = std::chrono::steady_clock;
  OurCourse ours(pooled);
  BareCourse bare;
  // Several drop cycles first, so that every pool, pair and event list has grown to its size.
  for (int i = 0; i < 10 * kCycle; ++i) {
    ours.Step();
    bare.Step();
  }
  Clock::duration oursTime{};
  Clock::duration bareTime{};
  uint64_t allocs = 0;
  int64_t steps = 0;
  const size_t eventsBefore = ours.PieceEvents();
  for (auto _ : state) {
    const uint64_t before = plk::bench::AllocCount();
    const auto t0 = Clock::now();
    ours.Step();
    const auto t1 = Clock::now();
    allocs += plk::bench::AllocCount() - before;
    bare.Step();
    const auto t2 = Clock::now();
    oursTime += t1 - t0;
    bareTime += t2 - t1;
    ++steps;
  }
  const double oursUs = std::chrono::duration<double, std::micro>(oursTime).count();
  const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count();
  state.counters["ours_us"] = oursUs / static_cast<double>(steps);
  state.counters["bare_us"] = bareUs / static_cast<double>(steps);
  state.counters["ratio"] = oursUs / bareUs;
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
  // The piece must really keep landing, or the events measured are not the course's.
  state.counters["piece_events_per_step"] =
      static_cast<double>(ours.PieceEvents() - eventsBefore) / static_cast<double>(steps);
}
void BM_CourseStep(benchmark::State& state) { RunCourse(state, 0); }
void BM_CourseStepBesideAPool(benchmark::State& state) { RunCourse(state, kPooledFragments); }
BENCHMARK(BM_CourseStep)->Iterations(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CourseStepBesideAPool)->Iterations(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
