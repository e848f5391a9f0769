#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "tests/platform/physics/PhysicsTestScene.h"

namespace plk {
namespace {

using test::ContactLog;
using test::Count;
using test::PhysicsTestScene;

std::vector<std::string> Of(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& s : log)
    if (s.starts_with(prefix)) out.push_back(s);
  return out;
}

// A flat piece: an extruded hexagon, one unit across and 0.3 deep.
std::vector<glm::vec3> Hexagon() {
  std::vector<glm::vec3> points;
  for (int i = 0; i < 6; ++i) {
    const float a = glm::radians(60.0f * static_cast<float>(i));
    for (float z : {-0.15f, 0.15f}) points.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), z});
  }
  return points;
}

enum class Shape { Sphere, Box, Hull };

class FallingBody : public ::testing::TestWithParam<Shape> {};

TEST_P(FallingBody, BeginsOnceStaysWhileRestingAndEndsWhenThrownOff) {
  PhysicsTestScene t;
  std::vector<std::string> log;
  SceneNode* ground = t.Box("ground", {0, 0, 0}, {10, 1, 10});
  auto* groundLog = ground->AddComponent<ContactLog>(&log, "ground");
  SceneNode* ball = t.Node("ball", {0, 3, 0});
  switch (GetParam()) {
    case Shape::Sphere:
      ball->AddComponent<SphereCollider>(0.5f);
      break;
    case Shape::Box:
      ball->AddComponent<BoxCollider>(glm::vec3(1.0f));
      break;
    case Shape::Hull:
      ball->AddComponent<ConvexCollider>(Hexagon());
      break;
  }
  ball->AddComponent<Body>()->SetConstraints(Body::FreezePositionZ | Body::FreezeRotationX |
                                             Body::FreezeRotationY);
  auto* ballLog = ball->AddComponent<ContactLog>(&log, "ball");

  t.Run(100);
  const auto seen = Of(log, "ball:");
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "ball:Begin:ground");
  EXPECT_EQ(Count(seen, "ball:Stay:ground"), static_cast<int>(seen.size()) - 1);
  EXPECT_EQ(Count(log, "ground:Begin:ball"), 1);
  EXPECT_EQ(Count(log, "ground:Stay:ball"), static_cast<int>(seen.size()) - 1);
  EXPECT_GT(seen.size(), 50u);
  EXPECT_NEAR(ball->Position().y,
              GetParam() == Shape::Hull ? 0.5f + 0.5f * std::sin(glm::radians(60.0f)) : 1.0f,
              0.03f);
  // Each side sees the normal pointing from the other toward itself.
  EXPECT_GT(ballLog->lastPoint.normal.y, 0.99f);
  EXPECT_LT(groundLog->lastPoint.normal.y, -0.99f);
  EXPECT_NEAR(ballLog->lastPoint.point.y, 0.5f, 0.03f);

  log.clear();
  ball->GetComponent<Body>()->AddForce({0, 8, 0}, Body::ForceMode::VelocityChange);
  t.Run(30);
  const auto after = Of(log, "ball:");
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), "ball:End:ground");
  EXPECT_EQ(Count(after, "ball:End:ground"), 1);
  EXPECT_EQ(Count(log, "ground:End:ball"), 1);
  EXPECT_EQ(Count(log, "ball:Begin:ground"), 0);
  EXPECT_GT(ball->Position().y, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FallingBody,
                         ::testing::Values(Shape::Sphere, Shape::Box, Shape::Hull));

TEST(ContactEvents, TriggerReportsEnterThenStayToBothSidesAndNeverStopsABody) {
  PhysicsTestScene t;
  std::vector<std::string> log;
  SceneNode* zone = t.Box("zone", {0, 0, 0}, {4, 1, 4});
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  zone->AddComponent<ContactLog>(&log, "zone");
  SceneNode* ball = t.Ball("ball", {0, 1.5f, 0}, 0.25f);
  ball->AddComponent<ContactLog>(&log, "ball");

  t.Run(60);
  const auto seen = Of(log, "ball:");
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), "ball:TriggerEnter:zone");
  EXPECT_EQ(Count(seen, "ball:TriggerStay:zone"), static_cast<int>(seen.size()) - 1);
  EXPECT_EQ(Count(log, "zone:TriggerEnter:ball"), 1);
  EXPECT_EQ(Count(log, "zone:TriggerStay:ball"), static_cast<int>(seen.size()) - 1);
  EXPECT_LT(ball->Position().y, -2.0f);  // fell straight through
}

TEST(ContactEvents, TurningASolidIntoATriggerEndsTheContactAndLetsTheBodyThrough) {
  PhysicsTestScene t;
  std::vector<std::string> log;
  SceneNode* ground = t.Box("ground", {0, 0, 0}, {4, 1, 4});
  SceneNode* ball = t.Ball("ball", {0, 1.0f, 0});
  ball->AddComponent<ContactLog>(&log, "ball");
  t.Run(10);
  ASSERT_EQ(Of(log, "ball:").back(), "ball:Stay:ground");

  log.clear();
  ground->GetComponent<BoxCollider>()->SetTrigger(true);
  t.Run(30);
  EXPECT_EQ(Count(log, "ball:End:ground"), 1);
  EXPECT_EQ(Count(log, "ball:TriggerEnter:ground"), 1);
  EXPECT_EQ(log.front(), "ball:End:ground");
  EXPECT_LT(ball->Position().y, 0.0f);
}

TEST(ContactEvents, DisabledCollidersAndInactiveNodesNeverBegin) {
  for (bool deactivateNode : {false, true}) {
    PhysicsTestScene t;
    std::vector<std::string> log;
    SceneNode* ground = t.Box("ground", {0, 0, 0}, {4, 1, 4});
    ground->AddComponent<ContactLog>(&log, "ground");
    if (deactivateNode)
      ground->SetActive(false);
    else
      ground->GetComponent<BoxCollider>()->SetEnabled(false);
    SceneNode* ball = t.Ball("ball", {0, 2, 0});
    ball->AddComponent<ContactLog>(&log, "ball");
    t.Run(60);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_LT(ball->Position().y, -2.0f);
  }
}

enum class Removal { DestroyNow, DestroyAtFrameEnd, DeactivateNode, DisableCollider };

// Removes its own object from inside its ContactBegin.
struct SelfRemover : Component {
  Removal how;
  explicit SelfRemover(Removal r) : how(r) {}
  void ContactBegin(const Contact&) override {
    switch (how) {
      case Removal::DestroyNow:
        GetScene().DestroyNow(&Node());
        break;
      case Removal::DestroyAtFrameEnd:
        GetScene().Destroy(&Node());
        break;
      case Removal::DeactivateNode:
        Node().SetActive(false);
        break;
      case Removal::DisableCollider:
        Node().GetComponent<SphereCollider>()->SetEnabled(false);
        break;
    }
  }
};

// Each side hears Begin ... End balanced: the survivor is told of the end only if it was told of
// the beginning, which depends on who hears first (the collider that joined the world first).
TEST(ContactEvents, AnObjectRemovingItselfFromItsContactHandlerEndsItsContactsOnce) {
  const struct {
    Removal how;
    const char* endSeen;  // what the survivor is told ended
  } cases[] = {
      {Removal::DestroyNow, "ground:End:null"},
      {Removal::DestroyAtFrameEnd, "ground:End:null"},
      {Removal::DeactivateNode, "ground:End:ball"},
      {Removal::DisableCollider, "ground:End:ball"},
  };
  for (const auto& c : cases) {
    for (bool groundFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.endSeen << (groundFirst ? ", ground first" : ""));
      PhysicsTestScene t;
      std::vector<std::string> log;
      SceneNode* ball = nullptr;
      auto addBall = [&] {
        ball = t.Ball("ball", {0, 2, 0});
        ball->AddComponent<SelfRemover>(c.how);
        ball->AddComponent<ContactLog>(&log, "ball");
      };
      if (!groundFirst) addBall();
      SceneNode* ground = t.Box("ground", {0, 0, 0}, {10, 1, 10});
      ground->AddComponent<ContactLog>(&log, "ground");
      // A second body resting nearby keeps the ground busy with events of its own.
      SceneNode* other = t.Ball("other", {3, 1, 0});
      if (groundFirst) addBall();
      Handle<SceneNode> ballHandle(ball);

      // Frame by frame to the landing: an End of a removal made while events are delivered goes
      // out in the same delivery; a removal at the frame's end is told at the next step.
      const bool deferred = c.how == Removal::DestroyAtFrameEnd;
      const bool groundHeard = groundFirst || deferred;
      int frames = 0;
      while (Of(log, "ball:").empty() && Count(log, "ground:Begin:ball") == 0 && frames < 60) {
        t.Run(1);
        ++frames;
      }
      if (groundHeard) {
        ASSERT_EQ(Count(log, "ground:Begin:ball"), 1);
        EXPECT_EQ(Count(log, c.endSeen), deferred ? 0 : 1);
      }
      t.Run(60 - frames);
      EXPECT_EQ(Count(log, "ground:Begin:ball"), groundHeard ? 1 : 0);
      EXPECT_EQ(Count(log, c.endSeen), groundHeard ? 1 : 0);
      EXPECT_EQ(Count(log, "ground:Stay:ball"), 0);
      // Switched off before its own log heard anything, unless the destroy waits for the frame end.
      EXPECT_EQ(Of(log, "ball:"), deferred ? std::vector<std::string>{"ball:Begin:ground"}
                                           : std::vector<std::string>{});
      EXPECT_GT(Count(log, "ground:Stay:other"), 40);
      const bool destroyed = c.how == Removal::DestroyNow || deferred;
      EXPECT_EQ(static_cast<bool>(ballHandle), !destroyed);
      EXPECT_NEAR(other->Position().y, 1.0f, 0.03f);
    }
  }
}

// What the game does when the piece lands on a wall: stop it in its ContactBegin and hang it under
// the block it struck, which goes on moving.
struct Clinger : Component {
  SceneNode* holder = nullptr;
  int begins = 0;
  int ends = 0;
  int pointlessStays = 0;  // kept going though Bullet found no points
  void ContactBegin(const Contact& c) override {
    ++begins;
    Node().GetComponent<Body>()->Sleep();
    holder->SetParent(c.node);
  }
  void ContactStay(const Contact& c) override { pointlessStays += c.points.empty(); }
  void ContactEnd(const Contact&) override { ++ends; }
};

TEST(ContactEvents, ABodyStoppedInItsContactBeginAndCarriedOnKeepsTheContact) {
  // However it comes down (a hull, a box or a ball, from the side, spinning, on a corner), the
  // body is told of the contact only where it really touches, so it cannot be left hanging apart.
  int landings = 0;
  for (int shape = 0; shape < 3; ++shape) {
    for (int i = 0; i < 32; ++i) {
      SCOPED_TRACE(testing::Message() << "shape " << shape << " case " << i);
      PhysicsTestScene t;
      SceneNode* wall = t.Node("wall", {0, -1, 0});
      SceneNode* block = t.Node("block", {0, -1, 0}, 0, wall);
      block->SetLocalScale({1, 1 + 0.1f * static_cast<float>(i % 4), 1});
      block->AddComponent<BoxCollider>(glm::vec3(2.0f));
      t.scene.Tweens().MoveY(*wall, 1.0f,
                             {.duration = 0.5f + 0.1f * static_cast<float>(i % 7),
                              .loops = -1,
                              .loopType = LoopType::Yoyo});
      const float fi = static_cast<float>(i);
      SceneNode* holder = t.Node("holder", {0.09f * fi - 1.4f, 3.0f + 0.05f * fi, 0});
      SceneNode* piece = t.Node("piece", holder->Position(), 0, holder);
      if (shape == 0) piece->AddComponent<ConvexCollider>(Hexagon());
      if (shape == 1) piece->AddComponent<BoxCollider>(glm::vec3(0.8f, 0.5f, 0.3f));
      if (shape == 2) piece->AddComponent<SphereCollider>(0.4f);
      Body* body = piece->AddComponent<Body>();
      body->SetCollisionDetection(Body::Detection::ContinuousDynamic);
      body->SetConstraints(Body::FreezePositionZ | Body::FreezeRotationX | Body::FreezeRotationY);
      body->SetVelocity({0.3f * static_cast<float>(i % 5), 2.0f - static_cast<float>(i % 3), 0});
      body->SetAngularVelocity({0, 0, static_cast<float>(i % 7) - 3.0f});
      auto* clinger = piece->AddComponent<Clinger>();
      clinger->holder = holder;
      t.Run(150);
      if (clinger->begins == 0) continue;  // it missed the block
      ++landings;
      EXPECT_EQ(clinger->begins, 1);
      EXPECT_EQ(clinger->ends, 0);
      EXPECT_TRUE(body->IsSleeping());
    }
  }
  EXPECT_GT(landings, 60);
}

TEST(ContactEvents, ASleeperCarriedByWhatItTouchesKeepsTheContactUnlessItsBodyOptsOut) {
  // A block rising fast pushes the crate off a little as it lands, so Bullet soon loses the
  // points of a pair that, carried together, never parts.
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    PhysicsTestScene t;
    SceneNode* block = t.Box("block", {0, 0, 0}, {2, 1, 2});
    t.scene.Tweens().MoveY(*block, 4.0f,
                           {.duration = 1.0f, .loops = -1, .loopType = LoopType::Yoyo});
    SceneNode* holder = t.Node("holder", {0, 3, 0});
    SceneNode* crate = t.Node("crate", holder->Position(), 0, holder);
    crate->AddComponent<BoxCollider>(glm::vec3(0.8f, 0.5f, 0.3f));
    Body* body = crate->AddComponent<Body>();
    EXPECT_TRUE(body->KeepsCarriedContacts());
    body->SetKeepsCarriedContacts(keep);
    auto* clinger = crate->AddComponent<Clinger>();
    clinger->holder = holder;
    t.Run(200);
    EXPECT_TRUE(body->IsSleeping());
    if (keep) {
      EXPECT_EQ(clinger->begins, 1);
      EXPECT_EQ(clinger->ends, 0);
      EXPECT_GT(clinger->pointlessStays, 100);
    } else {
      // Each lost contact wakes the crate, which falls back onto the block and lands again.
      EXPECT_GT(clinger->ends, 1);
      EXPECT_EQ(clinger->begins, clinger->ends + 1);
      EXPECT_EQ(clinger->pointlessStays, 0);
    }
  }
}

}  // namespace
}  // namespace plk
