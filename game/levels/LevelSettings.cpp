/*
 * Picks the kind of row that fits the level and recolours the course when the level changes.
 * Started applies the rows for the current level; EveryFrame then compares levels during a run,
 * switching rows before colours because the theme step recolours boxes or trampolines only if
 * their parent is active. The colour methods share the themes palette and reorder it as they go:
 * each reads the colour now on screen, protects it in slot 0, draws another index and starts the
 * tweens.
 */
#include "game/levels/LevelSettings.h"

#include <cassert>
#include <utility>

#include "game/course/Box.h"
#include "game/course/BoxSpawner.h"
#include "game/course/BoxesParent.h"
#include "game/course/Spike.h"
#include "game/course/SpikeSpawner.h"
#include "game/course/SpikesParent.h"
#include "game/course/Trampoline.h"
#include "game/course/TrampolineParent.h"
#include "game/course/TrampolineSpawner.h"
#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "game/run/GameManager.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace plk {
namespace {

// The last level of each band: boxes up to 7, trampolines at 8 and 9, spikes from 10 on.
constexpr int kLastBoxLevel = 7;
constexpr int kLastTrampolineLevel = 9;
constexpr float kThemeTweenTime = 1.0f;

// A handle that is already set is kept; only an empty one costs a scene search, so repeated calls
// are cheap once all are found.
template <class T>
void FindIfMissing(const Scene& scene, Handle<T>& ref) {
  if (!ref) ref = scene.FindObjectOfType<T>();
}

// A spawner is switched only together with its group parent; without the parent neither is.
template <class Parent, class Pool>
void SwitchKind(const Handle<Parent>& parent, const Handle<Pool>& pool, bool on) {
  if (!parent) return;
  parent->Node().SetActive(on);
  if (pool) pool->Node().SetActive(on);
}

MeshRenderer* RendererOf(const SceneNode* node) {
  return node ? node->GetComponent<MeshRenderer>() : nullptr;
}

glm::vec4 ColorOf(const SceneNode* node) {
  const MeshRenderer* mr = RendererOf(node);
  return mr ? mr->GetColor() : glm::vec4(0.0f);
}

void TweenColor(TweenRunner& tweens, SceneNode* node, const glm::vec4& color) {
  if (MeshRenderer* mr = RendererOf(node)) tweens.Color(*mr, color, {.duration = kThemeTweenTime});
}

// Recolours every child of every row of a pool.
template <class Row>
void TweenAllParts(TweenRunner& tweens, const std::vector<Handle<Row>>& pool,
                   const glm::vec4& color) {
  for (const Handle<Row>& row : pool)
    if (Row* r = row.Get())
      for (SceneNode* part : r->Node().Children()) TweenColor(tweens, part, color);
}

// One part stands for the whole pool's current colour, since a theme gives the rows the same one.
// Null for an empty pool or a dead first row.
template <class Row>
const SceneNode* FirstPart(const std::vector<Handle<Row>>& pool) {
  const Row* first = pool.empty() ? nullptr : pool.front().Get();
  return first ? first->Node().Child(0) : nullptr;
}

}  // namespace

// Leaves prevLevel at 0, so the first frame of a run with a nonzero level still sees a change and
// starts a theme.
void LevelSettings::Started() {
  if (GameManager* gm = GameManager::Instance(GetScene())) gameManager = gm;
  if (const GameManager* gm = gameManager.Get()) currentLevel = gm->GetLevel();
  FindMissing();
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
  FindIfMissing(scene, boxesParent);
  FindIfMissing(scene, spikesParent);
  FindIfMissing(scene, trampolineParent);
  FindIfMissing(scene, boxSpawner);
  FindIfMissing(scene, spikeSpawner);
  FindIfMissing(scene, trampolineSpawner);
}

void LevelSettings::ApplyLevelSettings(int level) {
  FindMissing();
  // Exactly one flag is true for any level: 7 gives boxes, 8 and 9 give trampolines, 10 gives
  // spikes.
  const bool boxes = level <= kLastBoxLevel;
  const bool trampolines = !boxes && level <= kLastTrampolineLevel;
  const bool spikes = level > kLastTrampolineLevel;
  SwitchKind(boxesParent, boxSpawner, boxes);
  SwitchKind(spikesParent, spikeSpawner, spikes);
  SwitchKind(trampolineParent, trampolineSpawner, trampolines);
}

void LevelSettings::UpdateColorTheme() {
  if (WallSpawner::Instance(GetScene())) UpdateWallColors();
  if (BoxSpawner::Instance(GetScene())) {
    FindIfMissing(GetScene(), boxesParent);
    if (boxesParent && boxesParent->Node().ActiveInScene()) UpdateBoxColors();
  }
  if (TrampolineSpawner::Instance(GetScene())) {
    FindIfMissing(GetScene(), trampolineParent);
    if (trampolineParent && trampolineParent->Node().ActiveInScene()) UpdateTrampolineColors();
  }
}

int LevelSettings::ProtectAndDraw(const glm::vec4& current) {
  assert(themes.size() >= 3 && "the palette needs a slot in use and two to draw from");
  // With themes A, B, C, D and current C, the swap gives C, B, A, D, and the draw below returns 1
  // or 2. The match is exact, so a colour caught in the middle of a tween equals no entry as a
  // rule and leaves the order alone. A second entry equal to the current colour stays in its slot
  // and can still be drawn.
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
  // Has to follow the loop, which still reads the new colour at index a. From C, B, A, D with a =
  // 1, the walls go to B and the order becomes B, C, A, D, so the sky's draw from index 1 on skips
  // the slot the walls have just taken.
  std::swap(themes[a], themes[0]);

  if (Camera* cam = Camera::Main(GetScene())) {
    const int c = Rand().Range(1, static_cast<int>(themes.size()) - 1);
    Tweens().Color(*cam, themes[c], {.duration = kThemeTweenTime});
  }
}

void LevelSettings::UpdateBoxColors() {
  const BoxSpawner* pool = BoxSpawner::Instance(GetScene());
  if (!pool) return;
  // Unlike the walls, no swap follows: the chosen colour stays at index a until a later call finds
  // it on the first box and moves it to slot 0.
  const int a = ProtectAndDraw(ColorOf(FirstPart(pool->boxPool)));
  TweenAllParts(Tweens(), pool->boxPool, themes[a]);
}

void LevelSettings::UpdateSpikeColors() {
  const SpikeSpawner* pool = SpikeSpawner::Instance(GetScene());
  if (!pool) return;
  const int a = ProtectAndDraw(ColorOf(FirstPart(pool->spikePool)));
  TweenAllParts(Tweens(), pool->spikePool, themes[a]);
}

void LevelSettings::UpdateTrampolineColors() {
  const TrampolineSpawner* pool = TrampolineSpawner::Instance(GetScene());
  if (!pool) return;
  const int a = ProtectAndDraw(ColorOf(FirstPart(pool->trampolinePool)));
  // Only the first child of each trampoline is recoloured, the same part the current colour was
  // read from; other children keep theirs.
  for (const Handle<Trampoline>& trampoline : pool->trampolinePool)
    if (const Trampoline* t = trampoline.Get()) TweenColor(Tweens(), t->Node().Child(0), themes[a]);
}

}  // namespace plk
