#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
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
#include "game/scene/CameraBuilder.h"
#include "game/scene/CourseBuilder.h"
#include "game/scene/RowBuilder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PrefsStore.h"

namespace plk::test {
namespace {

// The course as the game builds it (camera rig, walls, rows, level settings) with a game manager,
// headless, on an in-memory store holding the level under test.
class CourseScene {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  explicit CourseScene(bool withTrampolineGroup = true) : scene(7) {
    store = &scene.AddSystem(std::make_unique<PrefsStore>());
    scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
    RenderSystem::Install(scene);
    audio = &scene.AddSystem(
        std::make_unique<AudioSystem>(std::make_unique<RecordingAudio>(scene.Clock())));
    scene.RegisterScene(0, [this, withTrampolineGroup](Scene& s) {
      const CameraRefs camera = BuildCamera(s);
      const CourseRefs course = BuildCourse(s, *camera.mainCamera);
      rows = BuildRows(s, audio->Sounds(), course);
      if (!withTrampolineGroup) s.DestroyNow(rows.trampolineParent.Get());
      gm = s.CreateNode("Game Manager")->AddComponent<GameManager>();
    });
  }

  void Load(int level) {
    store->SetInt("Level", level);
    scene.LoadScene(0);
  }
  void StartRun() { gm->gameState = GameManager::GameState::Started; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kDt);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

  LevelSettings& Settings() const { return *rows.levelSettings; }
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
    return ColorOf(WallSpawner::Instance->wallPool[i]->safeZone.Get());
  }
  void SetWallColor(const glm::vec4& c) const {
    WallSpawner::Instance->wallPool[0]->safeZone->GetComponent<MeshRenderer>()->SetColor(c);
  }
  glm::vec4 BoxColor() const { return ColorOf(rows.boxesParent->Child(0)->Child(0)); }
  glm::vec4 SpikeColor() const { return ColorOf(rows.spikesParent->Child(0)->Child(0)); }
  glm::vec4 MatColor() const { return ColorOf(rows.trampolineParent->Child(0)->Child(0)); }
  glm::vec4 SkyColor() { return Camera::Main(scene)->backgroundColor; }

  Scene scene;
  PrefsStore* store = nullptr;
  AudioSystem* audio = nullptr;
  RowRefs rows;
  Handle<GameManager> gm;
};

bool InPalette(const std::vector<glm::vec4>& themes, const glm::vec4& c) {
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
  EXPECT_EQ(s.On(s.rows.boxesParent), c.boxes);
  EXPECT_EQ(s.On(s.rows.boxSpawner), c.boxes);
  EXPECT_EQ(s.On(s.rows.trampolineParent), c.trampolines);
  EXPECT_EQ(s.On(s.rows.trampolineSpawner), c.trampolines);
  EXPECT_EQ(s.On(s.rows.spikesParent), c.spikes);
  EXPECT_EQ(s.On(s.rows.spikeSpawner), c.spikes);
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
  EXPECT_FALSE(s.On(s.rows.boxesParent));
  EXPECT_FALSE(s.On(s.rows.spikesParent));
  EXPECT_TRUE(s.On(s.rows.trampolineSpawner));

  s.store->SetInt("Level", 5);
  s.StartRun();
  s.Frames(1);
  EXPECT_TRUE(s.On(s.rows.boxesParent));
  EXPECT_TRUE(s.On(s.rows.boxSpawner));
  EXPECT_TRUE(s.On(s.rows.trampolineSpawner)) << "not switched off either";

  s.store->SetInt("Level", 10);
  s.Frames(1);
  EXPECT_FALSE(s.On(s.rows.boxesParent));
  EXPECT_TRUE(s.On(s.rows.spikesParent));
  EXPECT_TRUE(s.On(s.rows.spikeSpawner));
  EXPECT_TRUE(s.On(s.rows.trampolineSpawner));
}

// --- Colour themes -------------------------------------------------------------------------------

// Level 7 to 8 during a run: the boxes go and the trampolines come on that very frame, and a new
// theme recolours the walls, the trampolines and the sky while the hidden boxes keep theirs.
TEST(LevelSettings, ALevelUpIntoTheTrampolinesSwapsTheRowsAtOnceAndStartsATheme) {
  CourseScene s;
  s.Load(7);
  const glm::vec4 menuMat = s.MatColor();
  s.StartRun();
  s.Seconds(1.2f);  // the first frame of the run starts a theme
  const glm::vec4 wall7 = s.WallColor();
  const glm::vec4 box7 = s.BoxColor();
  const std::vector<glm::vec4>& themes = s.Settings().themes;
  EXPECT_EQ(wall7, themes[0]) << "the walls' colour sits in slot 0";
  EXPECT_TRUE(InPalette(themes, box7));
  EXPECT_EQ(s.MatColor(), menuMat) << "inactive trampolines are not recoloured";

  s.store->SetInt("Level", 8);
  s.Frames(1);
  EXPECT_FALSE(s.On(s.rows.boxesParent));
  EXPECT_FALSE(s.On(s.rows.boxSpawner));
  EXPECT_TRUE(s.On(s.rows.trampolineParent));
  EXPECT_TRUE(s.On(s.rows.trampolineSpawner));

  s.Seconds(1.2f);
  const glm::vec4 wall8 = s.WallColor();
  EXPECT_NE(wall8, wall7);
  EXPECT_EQ(wall8, themes[0]);
  for (size_t i = 1; i < WallSpawner::Instance->wallPool.size(); ++i)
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
  s.StartRun();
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
  std::vector<glm::vec4>& themes = s.Settings().themes;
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
  std::vector<glm::vec4>& themes = s.Settings().themes;
  const std::vector<glm::vec4> before = themes;
  s.SetWallColor(before[7]);

  uint64_t seed = 1;
  while (Random(seed).Range(1, 29) != 12) ++seed;
  s.scene.Rand().Seed(seed);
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
