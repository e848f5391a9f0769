#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Template.h"
#include "platform/engine/Tween.h"

namespace plk {

class CameraStart;
class WallSpike;

// A wall of the course, on its root object: rises and sinks on an endless cycle between two
// heights below the screen's bottom edge (its block reaches up into the view), carries a spike from
// level 13 on when allowed, and hands itself to the wall pool once the view has left it behind.
class Wall final : public Component {
 public:
  Handle<SceneNode> safeZone;          // child: the coloured safe zone (WallSafeZone)
  Handle<SceneNode> wallChild;         // child: the solid block the piece strikes (WallChild)
  Handle<SceneNode> perfectionTester;  // child: the perfect-hit zone
  float minTime = 0.5f;                // lower bound of the move duration, seconds
  float maxTime = 3.0f;                // upper bound of the move duration, seconds
  bool wallSpikeAllowed = false;       // may carry a spike from level 13 on
  glm::vec3 wallSpikeInstantiateOffset{0.0f};  // from the wall's position to its spike's
  Template wallSpike;                          // template of the spike (carries WallSpike)
  Handle<WallSpike> _wS;            // the live spike; emptied when it is hidden or destroyed
  float timeToMoveWall = 1.0f;      // duration of each rise and each sink, seconds
  glm::vec2 wallHalfSize{0.0f};     // half extents; x decides when the wall is recycled
  bool playerCollided = false;      // struck by the piece in this pass
  Handle<CameraStart> _camStart;    // the view's rear marker
  float wallMinHeight = 0.0f;       // world y of the bottom of the travel
  float wallMaxHeight = 0.0f;       // world y of the top of the travel
  TweenHandle legTween;             // the movement under way
  bool spikeMade = false;           // spike made by EveryFrame
  bool zoneRestored = false;        // perfect zone restored by EveryFrame
  Handle<SceneNode> spikeInstance;  // the live spike instance, a child of this wall
  Handle<SceneNode> spikeCopy;  // the spike made at load; spikeInstance while armed, else hidden

  // At load: makes the spike this wall may carry, hidden, so arming it mid-run builds nothing.
  void Created() override;
  // Once: finds the rear marker, computes the travel from the camera, draws a duration, applies the
  // spike rule and starts the first rise.
  void Started() override;
  // Every frame of a run (started or over): spike rule, then the recycling test.
  void EveryFrame() override;

  // Starts a rise to wallMaxHeight (clearing the piece's sink guard); its end starts a sink.
  void MaximizeY();
  // Starts a sink to wallMinHeight; its end starts a rise. From outside (a tap leaving this wall)
  // the movement under way is dropped first.
  void MinimizeY(bool calledFromOutside);
  // A new timeToMoveWall in [minTime, maxTime]; takes effect at the next leg.
  void RandomizeWallParameters();
  // Prepares the wall for a new pass: parts shown, struck flag cleared.
  void ResetWall();
  // Arms the spike made at load on top of the wall (once; a disabled spike stays armed).
  void InstantiateWallSpike();
  // Hides the armed spike; recycling the wall shows it again.
  void DisableWallSpike();
  // Takes the spike away until it is armed again.
  void DestroyWallSpike();
  // A recycled wall shows all its parts again; the spike made at load shows only when armed.
  void HideSpikeUnlessArmed();

 private:
  void ComputeTravel();
  // Tells the wall's perfect zone to switch on or off (it listens for its own wall).
  void SwitchPerfectZone(bool on);
};

}  // namespace plk
