/*
 * Rigid bodies are driven here through forces, code-moved nodes, tweened supports and sleep, with
 * results compared to values worked out by hand. PhysicsTestScene supplies the world and helpers
 * that create balls and boxes, and Run advances fixed steps, so expected speeds are written in
 * terms of kStep. Weightless removes gravity where only the applied force should count. Contact
 * tests read ContactLog entries to prove that a touch was kept or ended, and most setups place
 * shapes exactly touching or apart by known distances.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "tests/platform/physics/PhysicsTestScene.h"

namespace plk {
namespace {

using test::ContactLog;
using test::Count;
using test::PhysicsTestScene;

constexpr float kStep = Scene::kFixedStep;

// Without gravity, any velocity a test sees comes from what it applied itself.
struct Weightless : PhysicsTestScene {
  Weightless() { world.SetGravity(glm::vec3(0.0f)); }
};

TEST(Bodies, ForceModesChangeVelocityByMassAndTime) {
  // Impulse and VelocityChange act within the call, while Force shows only after a step: 2 / 2 *
  // 0.02 = 0.02.
  const struct {
    Body::ForceMode mode;
    float now;        // x velocity right after the call
    float afterStep;  // and after one step
  } cases[] = {
      {Body::ForceMode::Impulse, 1.0f, 1.0f},         // 2 / mass 2
      {Body::ForceMode::VelocityChange, 2.0f, 2.0f},  // mass ignored
      {Body::ForceMode::Force, 0.0f, 2.0f * kStep / 2.0f},
  };
  for (const auto& c : cases) {
    Weightless t;
    Body* body = t.Ball("ball", {0, 0, 0})->GetComponent<Body>();
    body->SetMass(2.0f);
    body->AddForce({2, 0, 0}, c.mode);
    EXPECT_NEAR(body->Velocity().x, c.now, 1e-5f);
    t.Run(1);
    EXPECT_NEAR(body->Velocity().x, c.afterStep, 1e-5f);
    t.Run(1);  // a continuous force lasts one step
    EXPECT_NEAR(body->Velocity().x, c.afterStep, 1e-5f);
  }
}

TEST(Bodies, TorqueImpulseSpinsAboutItsAxisUnlessThatRotationIsFrozen) {
  // The same impulse is applied with and without the constraint; the other two axes must stay
  // still in both runs.
  for (bool frozen : {false, true}) {
    Weightless t;
    Body* body = t.Ball("ball", {0, 0, 0})->GetComponent<Body>();
    if (frozen) body->SetConstraints(Body::FreezeRotationZ);
    body->AddTorque({0, 0, 1}, Body::ForceMode::Impulse);
    t.Run(1);
    const glm::vec3 w = body->AngularVelocity();
    EXPECT_NEAR(w.x, 0.0f, 1e-5f);
    EXPECT_NEAR(w.y, 0.0f, 1e-5f);
    if (frozen)
      EXPECT_NEAR(w.z, 0.0f, 1e-5f);
    else
      EXPECT_GT(w.z, 1.0f);
  }
}

TEST(Bodies, NodeMovedByCodeCarriesItsAwakeBodyAndKeepsItsVelocity) {
  Weightless t;
  SceneNode* ball = t.Ball("ball", {0, 0, 0});
  Body* body = ball->GetComponent<Body>();
  body->SetVelocity({1, 0, 0});
  t.Run(5);
  EXPECT_NEAR(ball->Position().x, 5 * kStep, 1e-5f);
  ball->SetPosition({10, 2, 0});
  t.Run(1);
  // One step at speed 1 adds 0.02 to the new place. The jump itself is not taken as motion, or the
  // velocity below would be far above 1.
  EXPECT_NEAR(ball->Position().x, 10 + kStep, 1e-5f);
  EXPECT_NEAR(ball->Position().y, 2, 1e-5f);
  EXPECT_NEAR(body->Velocity().x, 1, 1e-5f);
}

// The fracture's blast: the bodies of the colliders a sphere query finds on the chosen layers
// get an explosion force.
TEST(Bodies, ExplosionPushesOnlyBodiesFoundOnIncludedLayersFallingOffWithDistance) {
  Weightless t;
  constexpr int kFragments = 8;
  // With radius 0.25 the surface is 0.25 from the centre; for the next ball it is 1.2 - 0.25 =
  // 0.95.
  SceneNode* close = t.Ball("close", {0.5f, 0, 0}, 0.25f, kFragments);
  SceneNode* farther = t.Ball("farther", {0, 1.2f, 0}, 0.25f, kFragments);
  // Well inside the sphere, so only its layer keeps it out of the result.
  SceneNode* otherLayer = t.Ball("otherLayer", {-0.7f, 0, 0}, 0.25f, kFragments + 1);
  SceneNode* outside = t.Ball("outside", {3, 0, 0}, 0.25f, kFragments);

  const glm::vec3 center(0.0f);
  const float radius = 2.0f;
  const float force = 700.0f;
  std::vector<Collider*> found;
  t.world.OverlapSphere(center, radius, LayerBit(kFragments), false, found);
  ASSERT_EQ(found.size(), 2u);
  for (Collider* c : found)
    if (Body* b = c->AttachedBody()) b->AddExplosionForce(force, center, radius);
  // Outside the radius a direct call does nothing either.
  outside->GetComponent<Body>()->AddExplosionForce(force, center, radius);
  t.Run(1);

  // Full force at the centre, none at the radius, measured to the body's surface.
  auto expected = [&](float surfaceDistance) {
    // For the close ball 700 * (1 - 0.125) * 0.02 = 12.25, for the farther one 700 * (1 - 0.475) *
    // 0.02 = 7.35.
    return force * (1.0f - surfaceDistance / radius) * kStep;  // unit mass, one step
  };
  const glm::vec3 vClose = close->GetComponent<Body>()->Velocity();
  const glm::vec3 vFarther = farther->GetComponent<Body>()->Velocity();
  EXPECT_NEAR(vClose.x, expected(0.25f), 1e-2f);
  // Length equal to x means that the push had no sideways part.
  EXPECT_NEAR(glm::length(vClose), vClose.x, 1e-4f);
  EXPECT_NEAR(vFarther.y, expected(0.95f), 1e-2f);
  EXPECT_NEAR(glm::length(vFarther), vFarther.y, 1e-4f);
  EXPECT_EQ(otherLayer->GetComponent<Body>()->Velocity(), glm::vec3(0.0f));
  EXPECT_EQ(outside->GetComponent<Body>()->Velocity(), glm::vec3(0.0f));
}

TEST(Bodies, ExplosionUpwardsModifierLifts) {
  Weightless t;
  Body* body = t.Ball("ball", {1, 0, 0}, 0.25f)->GetComponent<Body>();
  // Radius 0 gives the full 10 without falloff. The modifier lowers the apparent centre by 1, so
  // the push runs along (1, 1, 0), about 7.07 on each axis.
  body->AddExplosionForce(10.0f, {0, 0, 0}, 0.0f, 1.0f, Body::ForceMode::VelocityChange);
  const glm::vec3 v = body->Velocity();
  EXPECT_NEAR(v.x, v.y, 1e-4f);  // seen from (0, -1, 0)
  EXPECT_NEAR(glm::length(v), 10.0f, 1e-4f);
}

TEST(Bodies, ContinuousDetectionStopsAFastBodyBeforeAThinWall) {
  for (auto mode : {Body::Detection::Discrete, Body::Detection::ContinuousDynamic}) {
    Weightless t;
    t.Box("wall", {5, 0, 0}, {0.1f, 4, 4});
    SceneNode* ball = t.Ball("ball", {0, 0, 0}, 0.1f);
    Body* body = ball->GetComponent<Body>();
    body->SetCollisionDetection(mode);
    body->SetVelocity({30, 0, 0});
    t.Run(20);
    if (mode == Body::Detection::Discrete) {
      // The ball touches the wall only while its centre is between 4.85 and 5.15; steps of 0.6 put
      // it at 4.8 and then 5.4, so no step sees an overlap.
      EXPECT_GT(ball->Position().x, 5.5f);  // 0.6 a step: the wall was skipped
    } else {
      // 4.95 is the wall's near face, and the centre must stay in front of it.
      EXPECT_LT(ball->Position().x, 4.95f);
      EXPECT_LT(body->Velocity().x, 0.5f);
    }
  }
}

TEST(Bodies, KinematicBoxMovedByATweenLiftsABodyRestingOnIt) {
  PhysicsTestScene t;
  std::vector<std::string> log;
  // The lift's top is at 0.25 and the ball's radius is 0.5, so it rests at 0.75.
  SceneNode* lift = t.Box("lift", {0, 0, 0}, {4, 0.5f, 4});
  SceneNode* ball = t.Ball("ball", {0, 0.75f, 0});
  ball->AddComponent<ContactLog>(&log, "ball");
  t.Run(25);
  ASSERT_NEAR(ball->Position().y, 0.75f, 0.02f);

  // Starting and stopping more gently than gravity pulls: the ball stays on the lift.
  t.scene.Tweens().MoveY(*lift, 2.0f, {.duration = 1.0f, .ease = Ease::InOutQuad});
  // The ease peaks halfway, at 0.5 s or step 25, with 2 * 2 / 1 = 4; its acceleration is 4 * 2 / 1
  // = 8, below gravity's 9.81.
  t.Run(26);
  EXPECT_NEAR(ball->GetComponent<Body>()->Velocity().y, 4.0f, 0.3f);  // the lift's top speed
  // By now 1.32 s have passed, so the tween is over and the ball rests at 2 + 0.75.
  t.Run(40);
  EXPECT_NEAR(ball->Position().y, 2.75f, 0.03f);
  EXPECT_NEAR(ball->Position().x, 0.0f, 1e-3f);
  EXPECT_EQ(Count(log, "ball:Begin:lift"), 1);
  // One Begin and no End mean that contact was never lost on the way up.
  EXPECT_EQ(Count(log, "ball:End:lift"), 0);
}

TEST(Bodies, SleepingChildCarriedByItsMovingParentStaysAsleepAndInContact) {
  PhysicsTestScene t;
  std::vector<std::string> log;
  SceneNode* wall = t.Box("wall", {0, 0, 0}, {2, 1, 2});
  // The wall's top is at 0.5 and the piece is 1 high, so the two start exactly touching.
  SceneNode* piece = t.Node("piece", {0, 1.0f, 0});
  piece->AddComponent<BoxCollider>(glm::vec3(1.0f));
  Body* body = piece->AddComponent<Body>();
  piece->AddComponent<ContactLog>(&log, "piece");
  t.Run(10);

  // What the game does when the piece lands: stop it, then let the wall carry it.
  body->Sleep();
  body->SetVelocity(glm::vec3(0.0f));
  piece->SetParent(wall);
  const glm::vec3 offset = piece->Position() - wall->Position();
  log.clear();
  for (float target : {3.0f, -2.0f}) {
    t.scene.Tweens().MoveY(*wall, target, {.duration = 0.5f});
    // 30 steps are 0.6 s, enough for each 0.5 s tween to finish, once upwards and once downwards.
    t.Run(30);
    EXPECT_NEAR(wall->Position().y, target, 1e-4f);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::distance(piece->Position() - wall->Position(), offset), 0.0f, 1e-4f);
  }
  EXPECT_EQ(Count(log, "piece:Stay:wall"), static_cast<int>(log.size()));
  // Two runs of 30 steps give one Stay each; with the check above, no Begin or End slipped in
  // between.
  EXPECT_EQ(log.size(), 60u);

  // A throw wakes it and it leaves the wall.
  piece->SetParent(nullptr);
  body->AddForce({0, 10, 0}, Body::ForceMode::Impulse);
  EXPECT_FALSE(body->IsSleeping());
  t.Run(10);
  // The impulse gives unit mass a speed of 10, so 10 steps lift it by nearly 2, far more than the
  // 0.5 asked for.
  EXPECT_GT(piece->Position().y - wall->Position().y, offset.y + 0.5f);
  EXPECT_EQ(Count(log, "piece:End:wall"), 1);
}

TEST(Bodies, SleepingBodyStaysInMidAirUntilSomethingWakesIt) {
  enum class Waker { Impulse, Velocity, BodyFallingOnIt, SupportRemoved, SupportDeactivated };
  for (Waker waker : {Waker::Impulse, Waker::Velocity, Waker::BodyFallingOnIt,
                      Waker::SupportRemoved, Waker::SupportDeactivated}) {
    SCOPED_TRACE(static_cast<int>(waker));
    PhysicsTestScene t;
    SceneNode* shelf = t.Box("shelf", {0, 4.0f, 0}, {1, 0.5f, 1});
    // Only the two support cases have a shelf, its top at 4.25 just under the sleeper; in the
    // others the body hangs in the air with nothing below it.
    shelf->SetActive(waker == Waker::SupportRemoved || waker == Waker::SupportDeactivated);
    // Boxes, so that a body dropped on the sleeper stays on it instead of rolling off.
    SceneNode* sleeper = t.Node("sleeper", {0, 4.75f, 0});
    sleeper->AddComponent<BoxCollider>(glm::vec3(1.0f));
    Body* body = sleeper->AddComponent<Body>();
    t.Run(2);
    body->Sleep();
    // Read after the two steps, since an unsupported body has already dropped a little by then.
    const glm::vec3 at = sleeper->Position();
    t.Run(40);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(sleeper->Position(), at);
    body->SetVelocity(glm::vec3(0.0f));  // no change, so no wake
    EXPECT_TRUE(body->IsSleeping());

    switch (waker) {
      case Waker::Impulse:
        body->AddForce({0, 0.1f, 0}, Body::ForceMode::Impulse);
        break;
      case Waker::Velocity:
        body->SetVelocity({0, 0.1f, 0});
        break;
      case Waker::BodyFallingOnIt:
        // Its underside starts at 6.25, about 1 above the sleeper's top, so it needs a short fall
        // before it can wake anything. AddComponent returned the collider, hence the lookup by
        // name for the node.
        t.Node("dropped", {0, 6.5f, 0})->AddComponent<BoxCollider>(glm::vec3(0.5f));
        t.scene.FindNode("dropped")->AddComponent<Body>();
        break;
      case Waker::SupportRemoved:
        // Here just the collider goes while the node stays active; the next case switches off the
        // whole node. Either way the sleeper must notice that its support is gone.
        shelf->GetComponent<BoxCollider>()->SetEnabled(false);
        break;
      case Waker::SupportDeactivated:
        shelf->SetActive(false);
        break;
    }
    // 60 steps are 1.2 s, which leaves time to fall more than 1 unit even after the dropped box
    // has landed.
    t.Run(60);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_LT(sleeper->Position().y, at.y - 1.0f);
  }
}

}  // namespace
}  // namespace plk
