// The headless floor: the least a minute of headless play needs, written straight on the game's
// libraries outside the engine: a Bullet world of a course's size (a piece hopping among a few
// dozen boxes) stepped at 60 Hz for a minute, and a progress store in SQLite written and read.
// Headless play sets no text and draws nothing, so neither SDL2 nor its libraries are here.
// Usage: bare_headless DATA_FOLDER
#include <btBulletDynamicsCommon.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSteps = 60 * 60;
constexpr int kWalls = 30;

bool Store(const std::string& folder) {
  sqlite3* db = nullptr;
  if (sqlite3_open((folder + "/prefs.sqlite3").c_str(), &db) != SQLITE_OK) return false;
  const bool ok =
      sqlite3_exec(
          db,
          "PRAGMA journal_mode=WAL;"
          "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"
          " WITHOUT ROWID;"
          "BEGIN; INSERT OR REPLACE INTO prefs VALUES ('TotalHits', 17), ('Level', 5),"
          " ('Diamonds', 9); COMMIT;"
          "SELECT value FROM prefs WHERE key = 'TotalHits';",
          nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

bool Physics() {
  // Pools for a few hundred touching pairs, not Bullet's thousands: the least a course needs.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  btDefaultCollisionConfiguration config(pools);
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape wallShape(btVector3(0.5f, 2.0f, 0.5f));
  btSphereShape pieceShape(0.3f);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < kWalls; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &wallShape);
    info.m_startWorldTransform.setOrigin(btVector3(2.0f * i, -2.0f, 0));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
  }
  btVector3 inertia;
  pieceShape.calculateLocalInertia(1.0f, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &pieceShape, inertia);
  info.m_startWorldTransform.setOrigin(btVector3(0, 1.0f, 0));
  btRigidBody piece(info);
  piece.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&piece);
  for (int step = 0; step < kSteps; ++step) {
    // A hop up and along every second, as the bot's taps give.
    if (step % 60 == 0) piece.setLinearVelocity(btVector3(2.0f, 5.0f, 0));
    world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
  }
  const bool ok = piece.getWorldTransform().getOrigin().x() > 0.0f;
  world.removeRigidBody(&piece);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_headless DATA_FOLDER\n");
    return 2;
  }
  return Store(argv[1]) && Physics() ? 0 : 1;
}
