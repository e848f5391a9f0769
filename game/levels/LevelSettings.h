#pragma once
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneMemory.h"

namespace plk {

class GameManager;
class RowPoolBase;
struct RowBand;

// Decides from the level which one kind of row is on the course (the row bands: boxes up to level
// 7, trampolines at 8 and 9, spikes from 10) and gives the scene a new colour theme on every level
// change.
class LevelSettings final : public Component {
 public:
  static constexpr size_t kDefaultThemeCount = 30;

  // One kind's group parent and pool, in the order of the row bands.
  struct Kind {
    Handle<Component> parent;
    Handle<RowPoolBase> pool;
  };

  int currentLevel = 0;  // the level last read
  // The palette. Slot 0 holds the walls' colour and is never drawn, nor is the last entry; the
  // order changes as colours are used. Needs at least 3 entries.
  SceneVector<glm::vec4> themes = SceneVector<glm::vec4>(kDefaultThemeCount, glm::vec4(0.0f));
  Handle<GameManager> gameManager;
  int prevLevel = 0;        // the level seen on the previous frame of the run
  SceneVector<Kind> kinds;  // found in the scene at Started, and again when missing

  // Before the first frame: the menu shows the course of the stored level.
  void Started() override;
  // Every frame of a run: a level change (the run's first frame counts as one) switches the rows
  // and starts a new colour theme.
  void EveryFrame() override;

  // Switches each kind's group parent and pool on or off for `level`.
  void ApplyLevelSettings(int level);

  // Over 1 s: walls, then the themed kinds' rows that are on the course, then the sky, to palette
  // colours.
  void UpdateColorTheme();
  void UpdateWallColors();
  // One kind's rows to a colour drawn from the palette, as its colour rule has them.
  void UpdateRowColors(const RowBand& band);
  void UpdateBoxColors();
  void UpdateTrampolineColors();
  // The same recipe for spike rows; the theme change leaves spikes in their own colours.
  void UpdateSpikeColors();

 private:
  void FindMissing();
  // Moves the current colour into slot 0 (every entry equal to it swaps with slot 0), then draws
  // an index in [1, size - 2].
  int ProtectAndDraw(const glm::vec4& current);
};

}  // namespace plk
