#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Template.h"
#include "platform/engine/TemplatePool.h"

namespace plk {

class AudioClip;
class AudioSource;
class Body;
class Camera;
class CameraEnd;
class CameraFarEnd;
class GameManager;
class PlayerSkins;
class ReviveGate;
class Wall;
struct BurstEasing;
struct HazardTouched;
struct LevelChanged;
struct WallRose;

// The piece the player throws. A tap stops it, releases it from the wall it clings to (sinking that
// wall) and throws it up and right; a rise is damped so the hop stays short. Striking a wall
// scores the wall once per pass, and landing on top makes it cling to the wall until the next tap.
// It dies on spikes and destroyers and when it leaves the view. The run's piece is kept by the
// skins and handed out again for a revive, so each time it is enabled it starts a new life.
class Player final : public Component {
 public:
  // Axis of a tap's spin, one of the piece's own axes.
  enum class TorqueDirection { Right = 0, Left = 1, Up = 2, Down = 3, Forward = 4, Backward = 5 };

  // The live piece: set when it is enabled and on every frame; absent once it is dead.
  static Player* Instance(const Scene& scene) { return scene.Instances().Get<Player>(); }

  float Xforce = 5.0f;           // rightward impulse of a tap
  float Yforce = 20.0f;          // upward impulse of a tap
  float burstModeSpeed = 10.0f;  // speed held in burst mode, units per second
  const AudioClip* playerTapSound = nullptr;
  bool decreaseBurstModeSpeed = false;  // set by the burst routine to let the speed decay
  Handle<SceneNode> burstModeEffect;    // shown only in burst mode
  glm::vec3 initialRotation{0.0f};      // world Euler degrees given at Started
  bool addTorque = false;               // a tap also spins the piece
  bool resetRotationOnMove = false;     // a tap first clears the body's rotation
  bool forceResetRotation = false;      // every frame keeps only the rotation about z
  float torqueMagnitude = 1.0f;         // strength of a tap's spin
  float timeToStopPlayer = 0.2f;        // smoothing time of the rise / leftward damping
  float downRayDistance = 0.6f;         // length of the landing rays
  glm::vec3 initScale{1.0f};            // the Player Parent's scale, restored when it is freed
  uint32_t layer = 0;                   // layers the landing rays test
  uint32_t layer2 = 0;                  // layers the perfect rays test
  glm::vec3 offsetLeft{0.0f};           // landing ray origins, from the piece's position
  glm::vec3 offsetMid{0.0f};
  glm::vec3 offsetRight{0.0f};
  glm::vec3 offsetPerfectLeft{0.0f};  // outer perfect ray origins
  glm::vec3 offsetPerfectRight{0.0f};
  Template explosionEffect;          // shown where the piece dies (a copy made with the piece)
  glm::vec3 riseVelocity{0.0f};      // smoothing state of the rise damping
  glm::vec3 leftwardVelocity{0.0f};  // smoothing state of the leftward damping
  float burstSpeedVelocity = 0.0f;   // smoothing state of the burst-speed decay
  Handle<Body> pieceBody;
  bool playerColliding = false;  // from a wall strike until the next contact end
  Handle<CameraEnd> _camEnd;
  Handle<Camera> _cam;
  Handle<CameraFarEnd> _camFarEnd;
  Handle<ReviveGate> _reviveManager;  // the revive flow; it holds taps back after a revive
  Handle<AudioSource> tapSource;      // on the Player Parent; plays the tap sound
  int sankWallSinceRise = 0;          // 1 once a tap sank a wall, until a wall rises again
  Handle<Wall> currentWall;           // the wall last struck
  Handle<SceneNode> playerParent;
  TorqueDirection torqueDirection = TorqueDirection::Right;
  int prevLevel = 0;               // the level seen on the previous frame
  bool collidedNthTime = false;    // this piece has struck a wall
  std::string _tag = "Wall";       // tag of a wall's solid block
  bool killed = false;             // killed already
  Handle<SceneNode> explosion;     // the explosion of this life's death
  glm::vec3 pinnedPosition{0.0f};  // the pinned position written back each frame
  Handle<PlayerSkins> keptBy;      // takes the piece back at death; none: it is destroyed

  // --- Hooks ------------------------------------------------------------------------------------
  // At spawn: listens to the course and makes the copy of its explosion.
  void Created() override;
  // Each life: claims Instance; a piece handed out again starts afresh and takes over the Player
  // Parent. Whoever hands it out announces it (PieceSpawned).
  void Enabled() override;
  // Dead or put away: no longer the live piece.
  void Disabled() override;
  // Before the first frame: finds the camera markers, the body, takes over the Player Parent and
  // gives it an audio source.
  void Started() override;
  // Every frame: damping, plane pinning, camera catch-up, spike upkeep, trail visibility.
  void EveryFrame() override;
  // Every physics step in burst mode: keeps the piece moving right.
  void PhysicsStep() override;
  // A solid contact began: wall strikes (hit, clinging), then spikes of the rows.
  void ContactBegin(const Contact& contact) override;
  // Any solid contact ended: the piece is free.
  void ContactEnd(const Contact& contact) override;
  // The piece's renderer left the view: it dies.
  void LeftView() override;

  // --- Operations -------------------------------------------------------------------------------
  // A tap: stop, release and sink the wall clung to, then the impulses.
  void Move();
  // Death, at most once a life: explosion, the revive offer or game over, death sound, the
  // piece put away (or destroyed, when no one keeps it).
  void Kill();
  // The square-landing test: all three perfect rays (triggers included) find a collider.
  bool RaycastDownWards() const;

 private:
  void OnWallRose(const WallRose& event);
  // The burst's full drive is over: the drive starts to decay.
  void OnBurstEasing(const BurstEasing& event);
  void HandOverRun(GameManager& gm);
  // A wall's spike touched something: this piece dies if it was this piece.
  void OnHazardTouched(const HazardTouched& event);
  // A level-up is taken in at once, not at this piece's turn in the frame: walls updating between
  // the level's write and that turn would otherwise spike the wall under its feet.
  void OnLevelChanged(const LevelChanged& event);
  // A level change into the spiked levels takes the current wall's spike permission away.
  void KeepSpikeOffCurrentWall(int level);
  void MakePlayerParent();
  // The Player Parent taken over, the parent's scale kept and the piece turned to its start.
  void TakeOverPlayerParent();
  // The state of a life gone, back to the values the piece was built with.
  void StartNewLife();
  // Any of the three landing rays hits a solid collider.
  bool LandingRayHits() const;
  // A strike of a wall's solid block; false when the handling stops there (no spike test).
  bool StrikeWall(SceneNode& struck, bool burst);
  void HitWall(Wall& wall);
  void CatchUpCamera();
  void FreePlayerParent();
  void WallSpikeStep(bool burst, int level);
  bool RayHits(const glm::vec3& offset, uint32_t mask, bool includeTriggers) const;

  std::optional<TemplatePool> explosions_;  // the one explosion copy, made at Created
  float builtBurstModeSpeed_ = 0.0f;        // burstModeSpeed as built, given to each life
};

}  // namespace plk
