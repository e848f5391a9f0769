#pragma once

namespace plk {

class SceneNode;

// What the run announces to the folders above it (scene events, raised at once; see SceneEvents).

// A wall strike was counted; the counters already hold the new values.
struct HitScored {
  int hits = 0;        // toward the current level
  int hitsIn1Run = 0;  // in this run
};

// The menu's play control moved the run from NotStarted to Started.
struct RunStarted {};

// GameOver ran: the state is Over.
struct RunOver {};

// The stored level was written (a level-up, a reset, cleared data).
struct LevelChanged {
  int level = 0;
};

// The stored diamond balance was written.
struct DiamondsChanged {
  int balance = 0;
};

// The run's diamond gain changed (it follows the balance until game over).
struct RunDiamondsChanged {
  int diamondsCollectedInOneRun = 0;
};

// A new piece came into play (a run's first piece, or a revived one).
struct PieceSpawned {
  SceneNode* piece = nullptr;
};

// Burst mode went on or off, told once a frame with the frame's logic (step 3), so breakable
// parts change over between physics steps and never under a routine's feet.
struct BurstModeChanged {
  bool enabled = false;
};

// A burst's full drive is over: the piece's drive eases to nothing.
struct BurstEasing {};

}  // namespace plk
