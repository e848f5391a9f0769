#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/RouterInput.h"
#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tests/game/GameSceneFixture.h"

namespace plk {
namespace {

using test::GameSceneFixture;

struct Shape {
  glm::ivec2 screen;
  int level;  // picks the kind of row on the course
};

std::string Name(const testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.screen.x) + "x" + std::to_string(info.param.screen.y) + "Level" +
         std::to_string(info.param.level);
}

// Where a row's parts are drawn across the course, or false when none is drawn.
bool PartsAcross(const SceneNode& row, float& left, float& right) {
  bool any = false;
  for (const SceneNode* part : row.Children()) {
    const Renderer* look = part->GetComponent<Renderer>();
    Bounds b;
    if (!part->ActiveInScene() || !look || !look->WorldBounds(b)) continue;
    left = any ? std::min(left, b.min.x) : b.min.x;
    right = any ? std::max(right, b.max.x) : b.max.x;
    any = true;
  }
  return any;
}

// The whole game on wide and tall screens, played by the perfect bot for a minute at the level of
// each kind of row: every gap between two walls that shows in the view has a row of that kind in
// it on every frame, and a row sent ahead comes back beyond the view's far edge, never in sight.
class RowsInView : public ::testing::TestWithParam<Shape> {};

TEST_P(RowsInView, EveryGapInViewHasItsRowAndRowsSentAheadLandOutOfSight) {
  const Shape shape = GetParam();
  GameSceneFixture g(4);
  g.systems.render->GetScreen().SetSize(shape.screen);
  g.MakeReturningPlayer();
  g.store->SetInt("Level", shape.level);
  g.Load();
  RouterInput hands(*g.systems.input, g.systems.render->GetScreen());
  Bot bot(g.scene, hands);
  const Camera& cam = *Camera::Main(g.scene);

  const SceneNode* kind = nullptr;
  std::vector<float> lastX;
  bool settled = false;
  int gapsSeen = 0, sentAhead = 0;
  for (int frame = 0; frame < static_cast<int>(60.0f / GameSceneFixture::kDt); ++frame) {
    bot.Act();
    g.scene.RunFrame(GameSceneFixture::kDt);
    if (g.State() == GameManager::GameState::NotStarted) continue;
    // The kind the level puts on the course, the one group parent left active: it changes as the
    // level rises.
    const SceneNode* was = kind;
    for (const RowRefs::Kind& k : g.refs.rows.kinds)
      if (k.parent->ActiveSelf()) kind = k.parent.Get();
    ASSERT_NE(kind, nullptr);
    // A kind switched on shows its rows where they were left, far behind: they are sent ahead
    // row after row until they have passed the view, some of them into it. From then on the
    // course of that kind must fill the view.
    if (kind != was) {
      lastX.clear();
      settled = false;
    }
    const float viewLeft = cam.ScreenToWorld({0.0f, 0.0f, 10.0f}).x;
    const float viewRight = cam.ScreenToWorld({static_cast<float>(shape.screen.x), 0.0f, 10.0f}).x;

    std::vector<float> left, right;
    for (size_t r = 0; r < kind->Children().size(); ++r) {
      const SceneNode& row = *kind->Children()[r];
      float l = 0.0f, rt = 0.0f;
      ASSERT_TRUE(PartsAcross(row, l, rt)) << row.Name();
      left.push_back(l);
      right.push_back(rt);
      const float x = row.Position().x;
      if (settled && r < lastX.size() && x > lastX[r] + 1.0f) {
        ++sentAhead;
        EXPECT_GT(l, viewRight) << row.Name() << " sent ahead into the view, frame " << frame;
      }
      if (r >= lastX.size()) lastX.push_back(x);
      lastX[r] = x;
    }

    if (!settled) {
      settled = *std::max_element(left.begin(), left.end()) > viewRight;
      continue;
    }
    const auto& walls = WallSpawner::Instance(g.scene)->wallPool;
    for (size_t w = 0; w + 1 < walls.size(); ++w) {
      const float gapLeft = walls[w]->Node().Position().x + walls[w]->wallHalfSize.x;
      const float gapRight = walls[w + 1]->Node().Position().x - walls[w + 1]->wallHalfSize.x;
      if (gapRight <= viewLeft || gapLeft >= viewRight) continue;
      ++gapsSeen;
      bool filled = false;
      for (size_t r = 0; r < left.size(); ++r) filled |= left[r] > gapLeft && right[r] < gapRight;
      EXPECT_TRUE(filled) << "empty gap at " << gapLeft << " in view " << viewLeft << " to "
                          << viewRight << ", frame " << frame;
      if (!filled) return;
    }
  }
  // The course went by: rows were sent ahead, many gaps looked at.
  EXPECT_GE(sentAhead, 5);
  EXPECT_GE(gapsSeen, 1000);
}

INSTANTIATE_TEST_SUITE_P(Screens, RowsInView,
                         ::testing::Values(Shape{{1920, 1080}, 5}, Shape{{1920, 1080}, 8},
                                           Shape{{1920, 1080}, 10}, Shape{{2340, 1080}, 5},
                                           Shape{{2340, 1080}, 8}, Shape{{2340, 1080}, 10},
                                           Shape{{1080, 2340}, 8}),
                         Name);

}  // namespace
}  // namespace plk
