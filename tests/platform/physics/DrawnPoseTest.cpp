/*
 * Checks that a body is drawn between its last two physics steps while its node already reports
 * the newer one. A ball with steady velocity and spin and no gravity carries an arm; frames that
 * leave a chosen part of a step over are run, and the drawn matrices are compared with computed
 * positions. A body moved by code after the step and a node without a body must be drawn exactly
 * where they stand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "platform/physics/Body.h"
#include "tests/platform/physics/PhysicsTestScene.h"

namespace plk {
namespace {

using test::PhysicsTestScene;

constexpr float kStep = Scene::kFixedStep;
constexpr float kSpeed = 3.0f;  // units a second along x
constexpr float kSpin = 5.0f;   // radians a second about z

glm::vec3 Origin(const glm::mat4& m) { return glm::vec3(m[3]); }

struct Moving : PhysicsTestScene {
  SceneNode* ball = Ball("ball", {0, 0, 0});
  SceneNode* arm = Node("arm", {1, 0, 0}, 0, ball);  // carried one unit along the ball's x
  Moving() {
    world.SetGravity(glm::vec3(0.0f));
    Body* body = ball->GetComponent<Body>();
    body->SetVelocity({kSpeed, 0, 0});
    body->SetAngularVelocity({0, 0, kSpin});
  }
};

TEST(DrawnPoses, ABodyIsDrawnBetweenItsLastTwoStepsWhileTheGameSeesTheStep) {
  for (const float fraction : {0.0f, 0.25f, 0.5f, 0.75f}) {
    SCOPED_TRACE(fraction);
    Moving t;
    t.scene.RunFrame(kStep);  // the first step starts it moving from the origin
    const float angleBefore = glm::roll(t.ball->Rotation());
    // At fraction 0.25 this frame lasts 1.25 steps: one more step runs and a quarter of a step is
    // left over.
    t.scene.RunFrame(kStep * (1.0f + fraction));
    const float angleAfter = glm::roll(t.ball->Rotation());
    EXPECT_GT(angleAfter, angleBefore);
    EXPECT_NEAR(t.scene.StepFraction(), fraction, 1e-4f);

    const float stepped = 2.0f * kStep * kSpeed;
    EXPECT_NEAR(t.ball->Position().x, stepped, 1e-5f) << "the game reads the stepped pose";
    // Two steps have run, but drawing starts from the first: at fraction 0.25 it shows 1.25 steps
    // of travel, not 2.
    const float drawnX = (1.0f + fraction) * kStep * kSpeed;
    const glm::mat4 drawn = t.scene.Drawn().LocalToWorld(*t.ball);
    EXPECT_NEAR(Origin(drawn).x, drawnX, 1e-5f);
    EXPECT_NEAR(Origin(drawn).y, 0.0f, 1e-5f);

    // What it carries is drawn turned as far as the ball itself.
    const float angle = angleBefore + fraction * (angleAfter - angleBefore);
    const glm::vec3 arm = Origin(t.scene.Drawn().LocalToWorld(*t.arm));
    EXPECT_NEAR(arm.x, drawnX + std::cos(angle), 1e-4f);
    EXPECT_NEAR(arm.y, std::sin(angle), 1e-4f);
  }
}

TEST(DrawnPoses, ABodyMovedByCodeSinceTheStepAndAStillNodeAreDrawnWhereTheyStand) {
  Moving t;
  SceneNode* still = t.Node("still", {4, 2, 0});
  t.scene.RunFrame(kStep);
  t.scene.RunFrame(kStep * 1.5f);
  t.ball->SetPosition({-7, 1, 0});
  // Called directly, because another full frame would step the still moving ball away from the
  // position just set.
  t.world.LateUpdate();
  EXPECT_EQ(Origin(t.scene.Drawn().LocalToWorld(*t.ball)), glm::vec3(-7, 1, 0));
  EXPECT_EQ(t.scene.Drawn().LocalToWorld(*still), still->LocalToWorld());
}

}  // namespace
}  // namespace plk
