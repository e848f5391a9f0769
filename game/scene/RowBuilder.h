#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/SceneMemory.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class LevelSettings;
class RowPoolBase;
class Scene;
class SoundBank;
struct CourseRefs;

// Physics layer of the rows' parts: the piece's wall rays never see them.
constexpr int kRowLayer = 10;

// The rows between the walls, each kind of the row bands under its group parent with its pool
// beside it, and the level settings that pick the kind and recolour the scene. All of them are
// active as the scene loads, so the level settings find them.
struct RowRefs {
  struct Kind {
    Handle<SceneNode> parent;
    Handle<RowPoolBase> pool;
  };
  SceneVector<Kind> kinds;  // in the order of the row bands
  Handle<LevelSettings> levelSettings;

  // The kind whose group parent is called `kind`.
  const Kind& Of(std::string_view kind) const;
};

// The rows stand in the gaps between the walls of `course`, one per gap, spaced like the walls.
RowRefs BuildRows(Scene& scene, const SoundBank& sounds, const CourseRefs& course);

}  // namespace plk
