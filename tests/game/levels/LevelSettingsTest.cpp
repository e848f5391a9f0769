#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "game/course/Box.h"
#include "game/course/BoxSpawner.h"
#include "game/course/Spike.h"
#include "game/course/SpikeSpawner.h"
#include "game/course/Trampoline.h"
#include "game/course/TrampolineSpawner.h"
#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "game/levels/LevelSettings.h"
#include "game/run/GameManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/GameSceneFixture.h"

namespace plk::test {
namespace {

// The whole game scene headless (GameSceneFixture) for a returning player whose store holds the
// level under test; without a trampoline group when asked.
class CourseScene {
 public:
  explicit CourseScene(bool withTrampolineGroup = true) : g(7) {
    if (!withTrampolineGroup)
      g.scene.RegisterScene(0, [this](Scene& s) {
        g.refs = BuildGameScene(s, g.systems.audio->Sounds());
        s.DestroyNow(g.refs.rows.Of("TrampolineParent").parent.Get());
      });
  }

  void Load(int level) {
    g.MakeReturningPlayer();
    g.store->SetInt("Level", level);
    g.Load();
  }
  // The menu's play control, as a player presses it once the menu has shown.
  bool StartRun() {
    g.Frames(1);
    return g.Press("PlayButton") == InputRouter::ControlPress::Pressed;
  }
  void Frames(int n) { g.Frames(n); }
  void Seconds(float s) { g.Seconds(s); }
  void SetLevel(int level) { g.store->SetInt("Level", level); }

  const RowRefs& Rows() const { return g.refs.rows; }
  LevelSettings& Settings() const { return *g.refs.rows.levelSettings; }
  // Whether a kind's group parent and its pool are active.
  static bool On(const Handle<SceneNode>& parent) { return parent && parent->ActiveSelf(); }
  template <class Pool>
  static bool On(const Handle<Pool>& pool) {
    return pool && pool->Node().ActiveSelf();
  }

  static glm::vec4 ColorOf(const SceneNode* node) {
    return node->GetComponent<MeshRenderer>()->GetColor();
  }
  glm::vec4 WallColor(size_t i = 0) const {
    return ColorOf(WallSpawner::Instance(g.scene)->wallPool[i]->safeZone.Get());
  }
  void SetWallColor(const glm::vec4& c) const {
    WallSpawner::Instance(g.scene)->wallPool[0]->safeZone->GetComponent<MeshRenderer>()->SetColor(
        c);
  }
  glm::vec4 BoxColor() const {
    return ColorOf(Rows().Of("BoxesParent").parent->Child(0)->Child(0));
  }
  glm::vec4 SpikeColor() const {
    return ColorOf(Rows().Of("SpikesParent").parent->Child(0)->Child(0));
  }
  glm::vec4 MatColor() const {
    return ColorOf(Rows().Of("TrampolineParent").parent->Child(0)->Child(0));
  }
  glm::vec4 SkyColor() const { return Camera::Main(g.scene)->backgroundColor; }
  Random& Rand() { return g.scene.Rand(); }

  GameSceneFixture g;
};

bool InPalette(std::span<const glm::vec4> themes, const glm::vec4& c) {
  return std::find(themes.begin(), themes.end(), c) != themes.end();
}

// --- The settings table --------------------------------------------------------------------------

struct BandCase {
  int level;
  bool boxes;
  bool trampolines;
  bool spikes;
};

class LevelBands : public ::testing::TestWithParam<BandCase> {};

// Already in the menu, before any run: the course shows the stored level's kind only, with both
// its group parent and its pool active.
TEST_P(LevelBands, TheMenuShowsTheStoredLevelsKind) {
  const BandCase c = GetParam();
  CourseScene s;
  s.Load(c.level);
  s.Frames(1);
  EXPECT_EQ(s.On(s.Rows().Of("BoxesParent").parent), c.boxes);
  EXPECT_EQ(s.On(s.Rows().Of("BoxesParent").pool), c.boxes);
  EXPECT_EQ(s.On(s.Rows().Of("TrampolineParent").parent), c.trampolines);
  EXPECT_EQ(s.On(s.Rows().Of("TrampolineParent").pool), c.trampolines);
  EXPECT_EQ(s.On(s.Rows().Of("SpikesParent").parent), c.spikes);
  EXPECT_EQ(s.On(s.Rows().Of("SpikesParent").pool), c.spikes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelBands,
    ::testing::Values(BandCase{0, true, false, false}, BandCase{4, true, false, false},
                      BandCase{5, true, false, false}, BandCase{7, true, false, false},
                      BandCase{8, false, true, false}, BandCase{9, false, true, false},
                      BandCase{10, false, false, true}, BandCase{57, false, false, true}));

TEST(LevelSettings, WithoutATrampolineGroupItsPoolIsNeverSwitched) {
  CourseScene s(false);
  s.Load(8);
  s.Frames(1);
  EXPECT_FALSE(s.On(s.Rows().Of("BoxesParent").parent));
  EXPECT_FALSE(s.On(s.Rows().Of("SpikesParent").parent));
  EXPECT_TRUE(s.On(s.Rows().Of("TrampolineParent").pool));

  s.SetLevel(5);
  ASSERT_TRUE(s.StartRun());
  s.Frames(1);
  EXPECT_TRUE(s.On(s.Rows().Of("BoxesParent").parent));
  EXPECT_TRUE(s.On(s.Rows().Of("BoxesParent").pool));
  EXPECT_TRUE(s.On(s.Rows().Of("TrampolineParent").pool)) << "not switched off either";

  s.SetLevel(10);
  s.Frames(1);
  EXPECT_FALSE(s.On(s.Rows().Of("BoxesParent").parent));
  EXPECT_TRUE(s.On(s.Rows().Of("SpikesParent").parent));
  EXPECT_TRUE(s.On(s.Rows().Of("SpikesParent").pool));
  EXPECT_TRUE(s.On(s.Rows().Of("TrampolineParent").pool));
}

// --- Colour themes -------------------------------------------------------------------------------

// Level 7 to 8 during a run: the boxes go and the trampolines come on that very frame, and a new
// theme recolours the walls, the trampolines and the sky while the hidden boxes keep theirs.
TEST(LevelSettings, ALevelUpIntoTheTrampolinesSwapsTheRowsAtOnceAndStartsATheme) {
  CourseScene s;
  s.Load(7);
  const glm::vec4 menuMat = s.MatColor();
  ASSERT_TRUE(s.StartRun());
  s.Seconds(1.2f);  // the first frame of the run starts a theme
  const glm::vec4 wall7 = s.WallColor();
  const glm::vec4 box7 = s.BoxColor();
  const auto& themes = s.Settings().themes;
  EXPECT_EQ(wall7, themes[0]) << "the walls' colour sits in slot 0";
  EXPECT_TRUE(InPalette(themes, box7));
  EXPECT_EQ(s.MatColor(), menuMat) << "inactive trampolines are not recoloured";

  // The hit that completes level 7: the level manager raises the level on the next frame, and the
  // rows follow on that frame (or, as the order of the frame's components is not fixed, the next).
  while (s.g.Gm().Hits() < 7) s.g.Gm().IncreaseHits();
  int frames = 0;
  while (s.g.store->GetInt("Level") != 8 && frames < 3) {
    s.Frames(1);
    ++frames;
  }
  ASSERT_EQ(s.g.store->GetInt("Level"), 8);
  if (s.On(s.Rows().Of("BoxesParent").parent)) s.Frames(1);
  EXPECT_FALSE(s.On(s.Rows().Of("BoxesParent").parent));
  EXPECT_FALSE(s.On(s.Rows().Of("BoxesParent").pool));
  EXPECT_TRUE(s.On(s.Rows().Of("TrampolineParent").parent));
  EXPECT_TRUE(s.On(s.Rows().Of("TrampolineParent").pool));

  s.Seconds(1.2f);
  const glm::vec4 wall8 = s.WallColor();
  EXPECT_NE(wall8, wall7);
  EXPECT_EQ(wall8, themes[0]);
  for (size_t i = 1; i < WallSpawner::Instance(s.g.scene)->wallPool.size(); ++i)
    EXPECT_EQ(s.WallColor(i), wall8);
  EXPECT_NE(s.SkyColor(), wall8) << "the sky never takes the walls' new colour";
  EXPECT_TRUE(InPalette(themes, s.SkyColor()));
  EXPECT_NE(s.MatColor(), menuMat);
  EXPECT_TRUE(InPalette(themes, s.MatColor()));
  EXPECT_EQ(s.BoxColor(), box7);
}

TEST(LevelSettings, AtLevelTenOnlyTheWallsAndTheSkyChange) {
  CourseScene s;
  s.Load(10);
  s.Frames(1);
  const glm::vec4 wall = s.WallColor();
  const glm::vec4 spike = s.SpikeColor();
  const glm::vec4 box = s.BoxColor();
  const glm::vec4 sky = s.SkyColor();
  ASSERT_TRUE(s.StartRun());
  s.Seconds(1.2f);
  EXPECT_NE(s.WallColor(), wall);
  EXPECT_NE(s.SkyColor(), sky);
  EXPECT_EQ(s.SpikeColor(), spike);
  EXPECT_EQ(s.BoxColor(), box);
}

// Draws come from 1 to length - 2: over many wall changes every such index comes up and neither
// slot 0 nor the last entry ever does. The walls' old colour lands on the drawn index.
TEST(LevelSettings, ThemeDrawsNeverPickSlotZeroOrTheLastEntry) {
  CourseScene s;
  s.Load(5);
  s.Frames(1);
  auto& themes = s.Settings().themes;
  ASSERT_EQ(themes.size(), 30u);
  std::set<long> drawn;
  for (int i = 0; i < 1500; ++i) {
    const glm::vec4 old = themes[0];
    s.SetWallColor(old);  // as if the last change's tween had ended
    s.Settings().UpdateWallColors();
    const long a = std::find(themes.begin(), themes.end(), old) - themes.begin();
    ASSERT_GE(a, 1);
    ASSERT_LE(a, 28);
    drawn.insert(a);
  }
  EXPECT_EQ(drawn.size(), 28u);
}

// Walls in entry 7's colour, draw 12: entry 7 takes the former slot-0 colour, slot 0 the former
// entry 12 (the walls' new colour), entry 12 the walls' old colour.
TEST(LevelSettings, TheWallColourIsProtectedThenSwappedWithTheDraw) {
  CourseScene s;
  s.Load(5);
  s.Frames(1);
  auto& themes = s.Settings().themes;
  const std::vector<glm::vec4> before(themes.begin(), themes.end());
  s.SetWallColor(before[7]);

  uint64_t seed = 1;
  while (Random(seed).Range(1, 29) != 12) ++seed;
  s.Rand().Seed(seed);
  s.Settings().UpdateWallColors();

  EXPECT_EQ(themes[7], before[0]);
  EXPECT_EQ(themes[0], before[12]);
  EXPECT_EQ(themes[12], before[7]);
  for (size_t i = 0; i < themes.size(); ++i) {
    if (i == 0 || i == 7 || i == 12) continue;
    EXPECT_EQ(themes[i], before[i]) << i;
  }
  s.Seconds(1.1f);
  EXPECT_EQ(s.WallColor(), before[12]);
  EXPECT_EQ(s.WallColor(5), before[12]);
}

}  // namespace
}  // namespace plk::test
