#pragma once
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class BoxSpawner;
class LevelSettings;
class Scene;
class SoundBank;
class SpikeSpawner;
class TrampolineSpawner;
struct CourseRefs;

// Physics layer of the rows' parts: the piece's wall rays never see them.
constexpr int kRowLayer = 10;

// The rows between the walls (boxes, spikes, trampolines), each kind under its group parent with
// its pool beside it, and the level settings that pick the kind and recolour the scene. All six
// objects are active as the scene loads, so the level settings find them.
struct RowRefs {
  Handle<SceneNode> boxesParent;
  Handle<SceneNode> spikesParent;
  Handle<SceneNode> trampolineParent;
  Handle<BoxSpawner> boxSpawner;
  Handle<SpikeSpawner> spikeSpawner;
  Handle<TrampolineSpawner> trampolineSpawner;
  Handle<LevelSettings> levelSettings;
};

// The rows stand in the gaps between the walls of `course`, one per gap, spaced like the walls.
RowRefs BuildRows(Scene& scene, const SoundBank& sounds, const CourseRefs& course);

}  // namespace plk
