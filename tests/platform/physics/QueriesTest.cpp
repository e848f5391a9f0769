/*
 * Checks ray casts and sphere overlaps against colliders whose faces can be worked out by hand.
 * The first two tests run tables of cases over one fixed row of boxes, varying the layer mask, the
 * trigger flag and the reach of the query. The other two move nodes, run a frame, and query again
 * to see that a mesh and a box under a rotated, scaled parent have followed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "tests/platform/physics/PhysicsTestScene.h"

namespace plk {
namespace {

using test::PhysicsTestScene;

// Three unit boxes along +x: a trigger at x 2 (layer 3), a solid at x 4 (layer 5), a solid at
// x 6 (layer 0).
struct Row : PhysicsTestScene {
  // Each box is 1 wide, so along x they cover 1.5 to 2.5, 3.5 to 4.5 and 5.5 to 6.5, with gaps of
  // 1 between them. The expected distances below follow from these faces.
  Row() {
    Box("trigger", {2, 0, 0}, glm::vec3(1), 3)->GetComponent<BoxCollider>()->SetTrigger(true);
    Box("near", {4, 0, 0}, glm::vec3(1), 5);
    Box("far", {6, 0, 0}, glm::vec3(1), 0);
  }
  // Joins the names in the order the world returns them, so the expected strings depend on that
  // order as well as on which colliders are found.
  std::string Overlap(const glm::vec3& c, float r, uint32_t mask, bool triggers) {
    std::vector<Collider*> found;
    const size_t n = world.OverlapSphere(c, r, mask, triggers, found);
    EXPECT_EQ(n, found.size());
    std::string names;
    for (Collider* col : found) names.append(names.empty() ? "" : ",").append(col->Node().Name());
    return names;
  }
};

TEST(Queries, RaycastFindsTheNearestColliderTheMaskAndTriggerFlagAllow) {
  const struct {
    glm::vec3 origin, direction;
    // Measured in scene units, not in multiples of direction: 3.4 ends just before the face of
    // "near" at 3.5.
    float length;
    uint32_t mask;
    bool triggers;
    const char* hit;  // nullptr: no hit
    float distance;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, 10, kAllLayers, false, "near", 3.5f},
      {{0, 0, 0}, {1, 0, 0}, 10, kAllLayers, true, "trigger", 1.5f},
      {{0, 0, 0}, {3, 0, 0}, 10, kAllLayers, true, "trigger", 1.5f},  // any direction length
      {{0, 0, 0}, {1, 0, 0}, 10, ~LayerBit(5), false, "far", 5.5f},
      {{0, 0, 0}, {1, 0, 0}, 10, LayerBit(3), false, nullptr, 0},
      {{0, 0, 0}, {1, 0, 0}, 3.4f, kAllLayers, false, nullptr, 0},  // stops short of the face
      {{4, 0, 0}, {1, 0, 0}, 10, kAllLayers, false, "far", 1.5f},   // starts inside "near"
      {{8, 0, 0}, {-1, 0, 0}, 10, LayerBit(5), true, "near", 3.5f},
  };
  Row row;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.hit ? c.hit : "none") << " from x " << c.origin.x);
    const std::optional<RaycastHit> hit =
        row.world.Raycast(c.origin, c.direction, c.length, c.mask, c.triggers);
    if (!c.hit) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    // ASSERT leaves the test here on a miss, which keeps the lines below from dereferencing an
    // empty optional.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->node->Name(), c.hit);
    EXPECT_EQ(&hit->collider->Node(), hit->node);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // Normalised because the distance is in scene units: with direction {3, 0, 0} and distance 1.5
    // the hit is at x 1.5, not 4.5.
    const glm::vec3 along = glm::normalize(c.direction);
    EXPECT_NEAR(glm::distance(hit->point, c.origin + along * c.distance), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit->normal, along), -1.0f, 1e-3f);  // faces the origin
  }
}

TEST(Queries, OverlapSphereFindsEachTouchingColliderTheMaskAndTriggerFlagAllow) {
  const struct {
    glm::vec3 center;
    // At x 3 a radius of 1.2 spans 1.8 to 4.2 and so reaches into "trigger" and "near" but not
    // "far", while 0.4 spans 2.6 to 3.4 and touches nothing.
    float radius;
    uint32_t mask;
    bool triggers;
    const char* found;
  } cases[] = {
      {{3, 0, 0}, 1.2f, kAllLayers, true, "trigger,near"},
      {{3, 0, 0}, 1.2f, kAllLayers, false, "near"},
      {{3, 0, 0}, 1.2f, LayerBit(3), true, "trigger"},
      {{3, 0, 0}, 1.2f, LayerBit(0), true, ""},
      {{3, 0, 0}, 0.4f, kAllLayers, true, ""},  // in the gap between the boxes
      {{5, 0, 0}, 3.0f, kAllLayers, false, "near,far"},
      {{4, 0, 0}, 0.1f, kAllLayers, false, "near"},  // wholly inside
  };
  Row row;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "at x " << c.center.x << " r " << c.radius);
    EXPECT_EQ(row.Overlap(c.center, c.radius, c.mask, c.triggers), c.found);
  }
}

TEST(Queries, MeshCollidersAreHitOnEitherFaceAndFollowTheirNode) {
  PhysicsTestScene t;
  // One upright quad in the x = 0 plane.
  SceneNode* wall = t.Node("quad", {0, 0, 0});
  // Two triangles share the diagonal from corner 0 to corner 2. The rays below run along y = 0, z
  // = 0 and so meet the quad exactly on that shared edge.
  wall->AddComponent<MeshCollider>(
      std::vector<glm::vec3>{{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}},
      std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
  // The product below checks the normal's sign for both sides at once: from -2 it needs a normal x
  // of -1, from 2 it needs +1, so the normal points back to where the ray came from.
  for (float from : {-2.0f, 2.0f}) {
    const auto hit = t.world.Raycast({from, 0, 0}, {-from, 0, 0}, 5);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.x * from, 2.0f, 1e-3f);
  }
  wall->SetPosition({1, 0, 0});
  // The frame runs between the move and the query; the quad is then at x 1, which is 3 from the
  // ray's start at -2.
  t.Run(1);
  const auto hit = t.world.Raycast({-2, 0, 0}, {1, 0, 0}, 5);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
}

TEST(Queries, CollidersSitWhereTheirRotatedAndScaledParentsPutThem) {
  PhysicsTestScene t;
  SceneNode* arm = t.Node("arm", {5, 0, 0});
  arm->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  arm->SetLocalScale(glm::vec3(2.0f));
  SceneNode* hand = t.Node("hand", {0, 0, 0}, 0, arm);
  // Replaces the position given to Node. The offset of 1 is doubled by the arm's scale and turned
  // from +x to +y, which puts the hand 2 above the arm.
  hand->SetLocalPosition({1, 0, 0});
  hand->AddComponent<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.5f, 0, 0));
  // The engine puts the hand at (5, 2, 0), its x axis pointing up.
  ASSERT_NEAR(glm::distance(hand->Position(), glm::vec3(5, 2, 0)), 0.0f, 1e-5f);
  // Only the arm is moved, so the second pass shows that the collider follows a change made to its
  // node's parent.
  for (const glm::vec3 move : {glm::vec3(0), glm::vec3(-3, 1, 0)}) {
    arm->SetPosition(glm::vec3(5, 0, 0) + move);
    t.Run(1);
    const auto down = t.world.Raycast(glm::vec3(5, 10, 0) + move, {0, -1, 0}, 20);
    ASSERT_TRUE(down.has_value());
    // The box's centre is 2 * 0.5 up the arm from the hand, and it is 2 across.
    EXPECT_NEAR(down->point.y, 4.0f + move.y, 1e-4f);
    // This ray passes at the height of the box's centre, (5, 3, 0) before the move, and meets the
    // left face 1 before it, at x 4.
    const auto across = t.world.Raycast(glm::vec3(0, 3, 0) + move, {1, 0, 0}, 20);
    ASSERT_TRUE(across.has_value());
    EXPECT_NEAR(across->point.x, 4.0f + move.x, 1e-4f);
  }
}

}  // namespace
}  // namespace plk
