#pragma once

namespace plk {

class SceneNode;
class Wall;

// What the course announces to the folders above it (scene events, raised at once).

// A wall began to rise again.
struct WallRose {
  const Wall* wall = nullptr;
};

// A wall switched its perfect zone on (its reset) or off (it carries a spike).
struct PerfectZoneSwitched {
  const Wall* wall = nullptr;
  bool on = false;
};

// Something deadly of the course (a wall's spike) touched `node`; whoever it is decides.
struct HazardTouched {
  SceneNode* node = nullptr;
};

}  // namespace plk
