#pragma once
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class Scene;
class TextLabel;
struct CourseRefs;

// The two read-outs of a perfect hit, on the in-run interface: the perfect text and the diamond
// read-out (an icon and its "+1"). Every wall's perfect zone pops the same two.
struct PerfectHitRefs {
  Handle<TextLabel> perfectionText;
  Handle<TextLabel> diamondText;
  Handle<SceneNode> diamondDisplay;
};

// `inGameMenu` is the in-run interface the read-outs belong to (shown only during a run).
PerfectHitRefs BuildPerfectHits(Scene& scene, SceneNode& inGameMenu);

// Hands the read-outs to the perfect zone of every wall of the course.
void WirePerfectHits(const PerfectHitRefs& readouts, const CourseRefs& course);

}  // namespace plk
