#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "game/course/Box.h"
#include "game/course/BoxChild.h"
#include "game/course/BoxSpawner.h"
#include "game/course/Spike.h"
#include "game/course/SpikeChild.h"
#include "game/course/SpikeSpawner.h"
#include "game/course/Trampoline.h"
#include "game/course/TrampolineChild.h"
#include "game/course/TrampolineSpawner.h"
#include "game/player/Player.h"
#include "game/run/PieceTag.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "tests/game/course/RowScene.h"

namespace plk::test {
namespace {

// --- Recycling -----------------------------------------------------------------------------------

// One kind of row as the recycling test sees it.
struct RowKind {
  float margin;          // the rear marker must pass the row's x + half size x + margin
  bool revivesSubParts;  // a recycled row also shows its parts' own children
};

// Three rows at x = 0, 2, 4 (half size 0.5), each with a part that has a sub-part of its own.
template <class RowT, class Pool>
void RecyclesWithItsMargin(const RowKind& kind) {
  RowScene s;
  std::vector<Handle<RowT>> rows;
  Handle<Pool> pool;
  s.Load(5, [&](Scene& scene) {
    for (int i = 0; i < 3; ++i) {
      SceneNode* node = scene.CreateNode("Row " + std::to_string(i));
      node->SetPosition({2.0f * static_cast<float>(i), 1.0f, 0.0f});
      RowT* row = node->AddComponent<RowT>();
      row->halfSize = glm::vec3(0.5f, 0.5f, 0.5f);
      SceneNode* part = scene.CreateNode("Part", node);
      scene.CreateNode("Sub-part", part);
      rows.push_back(row);
    }
    pool = scene.CreateNode("Pool")->AddComponent<Pool>();
    pool->spacing = 2.0f;
  });
  SceneNode& first = rows[0]->Node();
  const float threshold = 0.5f + kind.margin;

  s.MoveRearTo(threshold + 1.0f);
  s.Frames(2);
  EXPECT_EQ(first.Position().x, 0.0f) << "nothing is recycled before the run starts";

  s.MoveRearTo(threshold);
  s.StartRun();
  s.Frames(1);
  EXPECT_EQ(first.Position().x, 0.0f) << "the marker must pass the threshold strictly";

  first.Child(0)->SetActive(false);
  first.Child(0)->Child(0)->SetActive(false);
  s.MoveRearTo(threshold + 0.001f);
  s.Frames(1);
  EXPECT_EQ(first.Position(), glm::vec3(6.0f, 1.0f, 0.0f)) << "one spacing beyond the foremost";
  EXPECT_TRUE(first.Child(0)->ActiveSelf());
  EXPECT_EQ(first.Child(0)->Child(0)->ActiveSelf(), kind.revivesSubParts);

  const auto& order = pool->rows;
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], rows[1]);
  EXPECT_EQ(order[1], rows[2]);
  EXPECT_EQ(order[2], rows[0]);
}

TEST(Rows, BoxRowsRecycleOneUnitBeforeTheirFarEdge) {
  RecyclesWithItsMargin<Box, BoxSpawner>({-1.0f, false});
}

TEST(Rows, SpikeRowsRecycleOneUnitBeforeTheirFarEdgeWithEverySubPart) {
  RecyclesWithItsMargin<Spike, SpikeSpawner>({-1.0f, true});
}

TEST(Rows, TrampolinesRecycleSixUnitsPastTheirFarEdge) {
  RecyclesWithItsMargin<Trampoline, TrampolineSpawner>({6.0f, false});
}

TEST(Rows, RowsAtTheSameXKeepTheirOrderAndAnEmptyPoolStaysUnavailable) {
  RowScene s;
  Handle<Box> a, b, c;
  Handle<BoxSpawner> pool;
  s.Load(5, [&](Scene& scene) {
    a = scene.CreateNode("A")->AddComponent<Box>();
    b = scene.CreateNode("B")->AddComponent<Box>();
    c = scene.CreateNode("C")->AddComponent<Box>();
    a->Node().SetPosition({1.0f, 0.0f, 0.0f});
    b->Node().SetPosition({1.0f, 0.0f, 0.0f});
    pool = scene.CreateNode("Pool")->AddComponent<BoxSpawner>();
    scene.CreateNode("Spikes")->AddComponent<SpikeSpawner>();
  });
  s.Frames(1);
  ASSERT_EQ(pool->boxPool.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    pool->SortBoxPool();
    EXPECT_EQ(pool->boxPool[0], c);
    EXPECT_EQ(pool->boxPool[1], a);
    EXPECT_EQ(pool->boxPool[2], b);
  }
  EXPECT_EQ(BoxSpawner::Instance(s.scene), pool);
  EXPECT_FALSE(SpikeSpawner::Instance(s.scene)) << "a pool without rows never becomes available";
}

// --- Bobbing -------------------------------------------------------------------------------------

struct BobCase {
  bool spikes;
  int level;
  bool bobs;
};

class RowsBob : public ::testing::TestWithParam<BobCase> {};

// A row of two parts at y = 1: boxes bob from level 6, spikes from level 11, down by 0.75 and up
// again, each leg its own length, for as long as the scene lives.
TEST_P(RowsBob, PartsBobFromTheirKindsLevel) {
  const BobCase c = GetParam();
  RowScene s;
  std::vector<Handle<BobbingPart>> parts;
  s.Load(c.level, [&](Scene& scene) {
    SceneNode* row = scene.CreateNode("Row");
    row->SetPosition({0.0f, 1.0f, 0.0f});
    for (int i = 0; i < 2; ++i) {
      SceneNode* part = scene.CreateNode("Part", row);
      part->SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
      if (c.spikes)
        parts.push_back(part->AddComponent<SpikeChild>());
      else
        parts.push_back(part->AddComponent<BoxChild>());
    }
  });
  s.Seconds(1.0f);
  for (auto& part : parts) EXPECT_EQ(part->Node().Position().y, 1.0f) << "still in the menu";

  s.StartRun();
  float low = 1.0f, high = 0.0f;
  std::vector<float> lastY(parts.size(), 1.0f);
  for (int f = 0; f < 400; ++f) {
    s.Frames(1);
    for (auto& part : parts) {
      const float y = part->Node().Position().y;
      low = std::min(low, y);
      high = std::max(high, y);
    }
  }
  if (!c.bobs) {
    EXPECT_EQ(low, 1.0f);
    EXPECT_EQ(high, 1.0f);
    for (auto& part : parts) EXPECT_FALSE(part->bobStarted);
    return;
  }
  EXPECT_NEAR(low, 0.25f, 1e-3f);
  EXPECT_NEAR(high, 1.0f, 1e-3f);
  for (auto& part : parts) EXPECT_TRUE(part->bobStarted);
  // Legs of 0.6 to 1.4 s: over 8 s each part keeps moving, and the two have drifted apart.
  const float y0 = parts[0]->Node().Position().y;
  s.Frames(5);
  EXPECT_NE(parts[0]->Node().Position().y, y0);
  EXPECT_NE(parts[0]->Node().Position().y, parts[1]->Node().Position().y);
}

INSTANTIATE_TEST_SUITE_P(Levels, RowsBob,
                         ::testing::Values(BobCase{false, 5, false}, BobCase{false, 6, true},
                                           BobCase{false, 9, true}, BobCase{true, 10, false},
                                           BobCase{true, 11, true}, BobCase{true, 13, true}));

TEST(Rows, ALevelChangeOrAReturnToTheCourseStartsTheBobOnThatFrame) {
  RowScene s;
  Handle<BoxChild> shown, hidden;
  s.Load(5, [&](Scene& scene) {
    shown = scene.CreateNode("Shown")->AddComponent<BoxChild>();
    hidden = scene.CreateNode("Hidden")->AddComponent<BoxChild>();
  });
  s.StartRun();
  s.Seconds(1.0f);
  hidden->Node().SetActive(false);
  EXPECT_FALSE(shown->bobStarted);

  s.SetLevel(6);
  s.Frames(1);
  EXPECT_TRUE(shown->bobStarted) << "the frame of the level change";
  EXPECT_FALSE(hidden->bobStarted) << "an inactive part gets no frame";
  s.Frames(2);
  EXPECT_LT(shown->Node().Position().y, 0.0f);

  s.Seconds(1.0f);
  hidden->Node().SetActive(true);
  s.Frames(1);
  EXPECT_TRUE(hidden->bobStarted) << "its first frame back, above the threshold";
}

// --- Spikes and trampolines against the piece ----------------------------------------------------

// A 0.6 block with a body, dropped at `at`.
SceneNode* DropBlock(Scene& scene, const glm::vec3& at) {
  SceneNode* node = scene.CreateNode("Block");
  node->SetPosition(at);
  node->AddComponent<BoxCollider>(glm::vec3(0.6f, 0.6f, 0.35f));
  node->AddComponent<Body>(1.7f);
  return node;
}

// A piece as the game builds one: the block tagged as the piece, with the Player component.
Player* DropPiece(Scene& scene, const glm::vec3& at) {
  SceneNode* node = DropBlock(scene, at);
  node->SetTag(kPieceTag);
  return node->AddComponent<Player>();
}

// A four-sided pyramid one unit wide, standing on y = 0.
MeshCollider* AddSpikeCollider(SceneNode& node) {
  std::vector<glm::vec3> v{{-0.5f, 0.0f, -0.5f},
                           {0.5f, 0.0f, -0.5f},
                           {0.5f, 0.0f, 0.5f},
                           {-0.5f, 0.0f, 0.5f},
                           {0.0f, 1.0f, 0.0f}};
  std::vector<uint32_t> i{0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0, 0, 1, 2, 0, 2, 3};
  return node.AddComponent<MeshCollider>(std::move(v), std::move(i));
}

struct StrikeCase {
  bool spike;  // a spike part, otherwise a box part of the same shape
  bool burst;
  bool dies;
};

class RowsStrike : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(RowsStrike, OnlyASpikePartKillsAndNotInBurstMode) {
  const StrikeCase c = GetParam();
  RowScene s;
  Handle<Player> piece;
  s.Load(
      10,
      [&](Scene& scene) {
        SceneNode* part = scene.CreateNode("Part");
        AddSpikeCollider(*part);
        if (c.spike)
          part->AddComponent<SpikeChild>();
        else
          part->AddComponent<BoxChild>();
        piece = DropPiece(scene, {0.0f, 1.4f, 0.0f});
      },
      c.burst);
  s.StartRun();
  s.Seconds(1.0f);
  EXPECT_EQ(!piece, c.dies);
  EXPECT_EQ(s.gm->gameState == GameManager::GameState::Over, c.dies);
}

INSTANTIATE_TEST_SUITE_P(Parts, RowsStrike,
                         ::testing::Values(StrikeCase{true, false, true},
                                           StrikeCase{true, true, false},
                                           StrikeCase{false, false, false}));

// Sees the contacts of its node, before or after the trampoline's own hook on the same node, and
// keeps the first contact's normal and the piece's velocity at that moment.
struct ContactProbe : Component {
  glm::vec3 normal{0.0f};
  glm::vec3 pieceVelocity{0.0f};
  int contacts = 0;
  void ContactBegin(const Contact& c) override {
    if (contacts++ > 0) return;
    if (!c.points.empty()) normal = c.points[0].normal;
    if (const Body* body = c.node ? c.node->GetComponent<Body>() : nullptr)
      pieceVelocity = body->Velocity();
  }
};

// Whether the piece lands (otherwise a block that is not the piece), and whether in burst mode.
class RowsTrampoline : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

// A surface tilted 30 degrees: the push is a velocity change of pushSpeed straight off it,
// whatever the piece's mass, and the bounce sounds once per strike; only the piece bounces, and
// not in burst mode.
TEST_P(RowsTrampoline, BouncesThePieceAlongTheContactNormalAndSounds) {
  const auto [piece, burst] = GetParam();
  RowScene s;
  Handle<ContactProbe> before, after;
  Handle<TrampolineChild> surface;
  s.Load(
      8,
      [&](Scene& scene) {
        SceneNode* row = scene.CreateNode("Trampoline");
        row->AddComponent<Trampoline>();
        SceneNode* top = scene.CreateNode("Surface", row);
        top->SetEulerAngles({0.0f, 0.0f, 30.0f});
        top->AddComponent<BoxCollider>(glm::vec3(12.0f, 0.2f, 1.0f));
        before = top->AddComponent<ContactProbe>();
        surface = top->AddComponent<TrampolineChild>();
        surface->pushSpeed = 7.0f;
        after = top->AddComponent<ContactProbe>();
        auto* pool = scene.CreateNode("Trampolines")->AddComponent<TrampolineSpawner>();
        pool->bounceAudioClip = s.audio->Sounds().Find("bounce");
        const glm::vec3 drop(0.0f, 1.0f, 0.0f);
        if (piece)
          DropPiece(scene, drop);
        else
          DropBlock(scene, drop);
      },
      burst);
  s.Seconds(0.6f);
  ASSERT_GE(before->contacts, 1);
  ASSERT_EQ(after->contacts, before->contacts);
  const glm::vec3 push = after->pieceVelocity - before->pieceVelocity;
  if (!piece || burst) {
    EXPECT_EQ(push, glm::vec3(0.0f));
    EXPECT_EQ(s.audio->PlayCount("bounce"), 0);
    return;
  }
  const glm::vec3 offSurface(-0.5f, 0.8660254f, 0.0f);
  EXPECT_NEAR(glm::dot(-before->normal, offSurface), 1.0f, 1e-3f) << "the reported normal";
  EXPECT_NEAR(glm::length(push - (-before->normal * 7.0f)), 0.0f, 1e-4f);
  EXPECT_EQ(s.audio->PlayCount("bounce"), before->contacts) << "one bounce sound per strike";
}

INSTANTIATE_TEST_SUITE_P(PieceAndBurst, RowsTrampoline,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

}  // namespace
}  // namespace plk::test
