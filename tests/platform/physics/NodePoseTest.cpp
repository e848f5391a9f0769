/*
 * Takes a small scene graph through a list of changes and, after each one, compares the poses read
 * through one long-lived ChainPoses with those PoseOf gives for the same nodes. The steps run in
 * order on the same scene, so each starts from what the earlier ones left behind. Nodes two deep,
 * siblings under one parent and a node that changes parent are all among those read.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Scene.h"
#include "platform/physics/NodePose.h"

namespace plk {
namespace {

// Compares with == and no tolerance, so a kept pose that is off by one rounding step already
// fails.
void ExpectSame(const Pose& kept, const Pose& fresh) {
  EXPECT_EQ(kept.position, fresh.position);
  EXPECT_EQ(kept.rotation, fresh.rotation);
  EXPECT_EQ(kept.scale, fresh.scale);
  EXPECT_EQ(kept.rotated, fresh.rotated);
}

// Reads through a kept chain give exactly the fresh pose, whatever moved between the reads.
TEST(ChainPoses, KeptChainsGiveTheFreshPoseAfterEveryMove) {
  Scene scene;
  SceneNode* row = scene.CreateNode("row");
  row->SetPosition({4, 1, 0});
  row->SetEulerAngles({0, 0, 30});
  // The scale is uneven on top of a rotation, so the order in which a child's offset is scaled and
  // turned shows in its pose.
  row->SetLocalScale({1.5f, 1, 2});
  SceneNode* left = scene.CreateNode("left", row);
  left->SetLocalPosition({-1, 0.5f, 0});
  SceneNode* right = scene.CreateNode("right", row);
  right->SetLocalPosition({1, 0.5f, 0.25f});
  right->SetLocalEulerAngles({0, 45, 0});
  SceneNode* other = scene.CreateNode("other");
  other->SetPosition({0, -3, 7});
  SceneNode* loose = scene.CreateNode("loose", other);
  loose->SetLocalPosition({0.5f, 0, 0});
  SceneNode* knob = scene.CreateNode("knob", left);
  knob->SetLocalPosition({0, 0.25f, 0});
  SceneNode* holder = scene.CreateNode("holder");
  holder->SetPosition({-2, 0, 0});
  SceneNode* held = scene.CreateNode("held", holder);
  held->SetLocalPosition({0, 1, 0});

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"as built", [] {}},
      {"row moved",
       [&] {
         row->SetPosition({5, 1, 0});
       }},
      {"row turned",
       [&] {
         row->SetEulerAngles({10, 0, 30});
       }},
      {"a part moved on its own",
       [&] {
         left->SetLocalPosition({-1, 0.75f, 0});
       }},
      {"a part handed to the other parent", [&] { right->SetParent(other, false); }},
      {"the other parent rescaled",
       [&] {
         other->SetLocalScale({2, 2, 2});
       }},
      {"the row turned under a part's child",
       [&] {
         row->SetEulerAngles({0, 20, 30});
       }},
      // A new node may take the freed one's place in memory.
      {"a parent destroyed and another made",
       [&] {
         // held is detached before its parent is destroyed, and its pose is not read until it
         // hangs under the new holder. ChainPoses therefore gets no read in between at which it
         // could notice that the parent went away.
         held->SetParent(nullptr, false);
         scene.DestroyNow(holder);
         holder = scene.CreateNode("new holder");
         holder->SetPosition({0, 0, -6});
         holder->SetLocalScale({1, 3, 1});
         held->SetParent(holder, false);
       }},
  };
  // Lives outside the loop, because an object made anew for each step would hold nothing from
  // before the change that could be stale.
  ChainPoses poses;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // The order jumps between chains: left and right start out under row, loose hangs under other,
    // row is read after its own children, and left is read a second time before its child knob.
    for (SceneNode* node : {left, right, loose, row, left, knob, held})
      ExpectSame(poses.Of(*node), PoseOf(*node));
  }
}

}  // namespace
}  // namespace plk
