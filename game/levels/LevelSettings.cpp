/*
 * Turns a change of the GameManager's level into active or inactive row kinds and new colours.
 * Started only switches the rows; EveryFrame also recolours when the level differs from the
 * previous frame's. Walls and row kinds share one palette, which ProtectAndDraw reorders before
 * each draw, so the order of the recolouring calls affects what later ones can pick.
 */
#include "game/levels/LevelSettings.h"

#include <cassert>
#include <span>
#include <utility>

#include "game/course/RowBands.h"
#include "game/course/RowPool.h"
#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace plk {
namespace {

constexpr float kThemeTweenTime = 1.0f;

MeshRenderer* RendererOf(const SceneNode* node) {
  return node ? node->GetComponent<MeshRenderer>() : nullptr;
}

// Without a renderer the result is all zeros, which ProtectAndDraw looks up like any other colour.
glm::vec4 ColorOf(const SceneNode* node) {
  const MeshRenderer* mr = RendererOf(node);
  return mr ? mr->GetColor() : glm::vec4(0.0f);
}

void TweenColor(TweenRunner& tweens, SceneNode* node, const glm::vec4& color) {
  if (MeshRenderer* mr = RendererOf(node)) tweens.Color(*mr, color, {.duration = kThemeTweenTime});
}

// The first part of the pool's rearmost row, whose colour is the kind's current one.
const SceneNode* FirstPart(const RowPoolBase& pool) {
  const SceneNode* first = pool.RowCount() > 0 ? pool.RowNode(0) : nullptr;
  return first ? first->Child(0) : nullptr;
}

}  // namespace

void LevelSettings::Started() {
  if (GameManager* gm = GameManager::Instance(GetScene())) gameManager = gm;
  if (const GameManager* gm = gameManager.Get()) currentLevel = gm->GetLevel();
  FindMissing();
  // prevLevel stays 0 here, so a nonzero level still triggers a theme on the run's first frame.
  ApplyLevelSettings(currentLevel);
}

void LevelSettings::EveryFrame() {
  const GameManager* gm = gameManager.Get();
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  currentLevel = gm->GetLevel();
  if (currentLevel != prevLevel) {
    ApplyLevelSettings(currentLevel);
    UpdateColorTheme();
  }
  prevLevel = currentLevel;
}

void LevelSettings::FindMissing() {
  const Scene& scene = GetScene();
  const std::span<const RowBand> bands = RowBands();
  // kinds[i] must belong to bands[i], as the loops index both together. Only empty handles are
  // searched for again.
  if (kinds.size() != bands.size()) kinds.resize(bands.size());
  for (size_t i = 0; i < bands.size(); ++i) {
    if (!kinds[i].parent) kinds[i].parent = bands[i].classes.findParent(scene);
    if (!kinds[i].pool) kinds[i].pool = bands[i].classes.findPool(scene);
  }
}

void LevelSettings::ApplyLevelSettings(int level) {
  FindMissing();
  const std::span<const RowBand> bands = RowBands();
  for (size_t i = 0; i < bands.size(); ++i) {
    // A pool is switched only together with its group parent; without the parent neither is.
    Component* parent = kinds[i].parent.Get();
    if (!parent) continue;
    const bool on = bands[i].OnAt(level);
    parent->Node().SetActive(on);
    if (RowPoolBase* pool = kinds[i].pool.Get()) pool->Node().SetActive(on);
  }
}

void LevelSettings::UpdateColorTheme() {
  if (WallSpawner::Instance(GetScene())) UpdateWallColors();
  const std::span<const RowBand> bands = RowBands();
  for (size_t i = 0; i < bands.size(); ++i) {
    if (!bands[i].themed || !bands[i].classes.livePool(GetScene())) continue;
    if (kinds.size() != bands.size() || !kinds[i].parent) FindMissing();
    const Component* parent = kinds[i].parent.Get();
    // A kind that is off the course draws nothing, so it leaves the palette order alone.
    if (parent && parent->Node().ActiveInScene()) UpdateRowColors(bands[i]);
  }
}

// With themes A, B, C, D and current C, the swap gives C, B, A, D, and the draw returns 1 or 2, so
// B or A. The match is exact: a colour not in the palette changes no order. `current` must not
// refer to an entry of themes, because the swap overwrites that entry before copying `current`
// into slot 0.
int LevelSettings::ProtectAndDraw(const glm::vec4& current) {
  assert(themes.size() >= 3 && "the palette needs a slot in use and two to draw from");
  for (glm::vec4& entry : themes) {
    if (entry == current) {
      entry = themes[0];
      themes[0] = current;
    }
  }
  return Rand().Range(1, static_cast<int>(themes.size()) - 1);
}

void LevelSettings::UpdateWallColors() {
  const WallSpawner* pool = WallSpawner::Instance(GetScene());
  if (!pool) return;
  const Wall* first = pool->wallPool.empty() ? nullptr : pool->wallPool.front().Get();
  const int a = ProtectAndDraw(ColorOf(first ? first->safeZone.Get() : nullptr));
  for (const Handle<Wall>& wall : pool->wallPool)
    if (const Wall* w = wall.Get()) TweenColor(Tweens(), w->safeZone.Get(), themes[a]);
  // Swapped only after the loop, which still reads themes[a]. From C, B, A, D with a = 1 the
  // palette becomes B, C, A, D, so the sky draws C or A and not the slot the walls just took.
  std::swap(themes[a], themes[0]);

  if (Camera* cam = Camera::Main(GetScene())) {
    const int c = Rand().Range(1, static_cast<int>(themes.size()) - 1);
    Tweens().Color(*cam, themes[c], {.duration = kThemeTweenTime});
  }
}

void LevelSettings::UpdateRowColors(const RowBand& band) {
  const RowPoolBase* pool = band.classes.livePool(GetScene());
  if (!pool) return;
  // Both colour rules tint child 0, so the first row's child 0 shows the kind's current colour
  // under either.
  const int a = ProtectAndDraw(ColorOf(FirstPart(*pool)));
  for (size_t r = 0; r < pool->RowCount(); ++r) {
    const SceneNode* row = pool->RowNode(r);
    if (!row) continue;
    if (band.colors == ColorRule::FirstPart)
      TweenColor(Tweens(), row->Child(0), themes[a]);
    else
      for (SceneNode* part : row->Children()) TweenColor(Tweens(), part, themes[a]);
  }
}

// This and the two methods below skip the themed and active checks of UpdateColorTheme;
// UpdateRowColors still needs a live pool.
void LevelSettings::UpdateBoxColors() { UpdateRowColors(RowBandOf("BoxesParent")); }

void LevelSettings::UpdateSpikeColors() { UpdateRowColors(RowBandOf("SpikesParent")); }

void LevelSettings::UpdateTrampolineColors() { UpdateRowColors(RowBandOf("TrampolineParent")); }

}  // namespace plk
