#pragma once
// The world's Bullet objects, one per collider without a Body or per Body, in registration order:
// creating them from their collider and body, and keeping them and their nodes in step around
// each Bullet step. Poses go both ways here so that the rules of who moves whom (code moves
// kinematic things and teleports dynamic ones, the solver moves the awake dynamic bodies) stay
// in one file. Objects of inactive nodes and switched-off colliders are parked here: taken out of
// the Bullet world but kept whole, to go back in as they were.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/NodePose.h"
#include "platform/physics/PhysicsObject.h"

namespace plk {

class DrawnPoses;
class SceneNode;

class ObjectTable {
 public:
  explicit ObjectTable(btDiscreteDynamicsWorld& world);
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  // A new object on `node`, last in registration order; Build makes it ready to join the world.
  PhysicsObject& Create(SceneNode& node);
  void Delete(PhysicsObject& obj);
  // (Re)creates the Bullet object from the collider and body it stands for, keeping a body's
  // velocities.
  void Build(PhysicsObject& obj);
  // The object's Body joined or left: only objects with a Body are written back to their nodes.
  void AddBody(PhysicsObject& obj);
  void RemoveBody(PhysicsObject& obj);
  // Those of them in the world or waiting to join it, in registration order.
  template <typename Visit>
  void ForEachLiveBody(Visit&& visit) const {
    for (const uint32_t slot : liveBodies_) visit(*tracked_[slot].object);
  }
  // The object takes its node's pose again at the next step, moved or not.
  void Resync(PhysicsObject& obj);
  // Its node went inactive or its collider was switched off: the object leaves the Bullet world,
  // so that it costs no step anything, and waits held still. Unpark puts it back where its node
  // now stands. Neither reaches the heap: Bullet's proxies, tree nodes and pairs come from
  // BulletPool's free lists and the world's arrays keep their capacity (pooled objects come and
  // go all through a run).
  void Park(PhysicsObject& obj);
  void Unpark(PhysicsObject& obj);
  // Objects built or unparked since the last step or query enter the Bullet world now, in that
  // order, and find their pairs. One parked before then never enters it: a pool's copies, made
  // and parked at load, cost the broadphase nothing.
  void JoinWaiting();

  // Before the step: nodes moved by code since the last step carry their objects along.
  void SyncFromNodes();
  // After the step: awake dynamic bodies write their poses to their nodes.
  void SyncToNodes();
  // Where each awake dynamic body is drawn, `fraction` of the way from its pose before the last
  // step to its pose after it; one moved by code since that step is drawn where it stands.
  void CollectDrawnPoses(float fraction, DrawnPoses& out) const;

 private:
  // The node transform stamp each object was last synced with (0 forces a sync), packed apart
  // from the objects so that the per-step scan for moved nodes reads little memory.
  struct Tracked {
    const SceneNode* node = nullptr;
    uint64_t stamp = 0;
    PhysicsObject* object = nullptr;
  };

  void Rescale(PhysicsObject& obj, const glm::vec3& scale);
  // Out of the world, it has no velocity to come back with.
  void HoldStill(PhysicsObject& obj);
  void Join(PhysicsObject& obj);
  // Out of the Bullet world, or of the objects waiting to join it.
  void Leave(PhysicsObject& obj);
  // Into or out of the live lists, which keep registration order.
  void Enliven(PhysicsObject& obj);
  void Deaden(PhysicsObject& obj);

  btDiscreteDynamicsWorld& world_;
  btEmptyShape emptyShape_;                              // the shape of objects that touch nothing
  std::vector<std::unique_ptr<PhysicsObject>> objects_;  // registration order
  std::vector<Tracked> tracked_;                         // the same order
  // Slots of the objects not parked, and of those of them with a Body: the per-step passes walk
  // these, not the pool copies waiting parked by the thousand. Both keep the capacity of
  // objects_, so parking and unparking never reach the heap.
  std::vector<uint32_t> live_;
  std::vector<uint32_t> liveBodies_;
  std::vector<PhysicsObject*> joining_;  // those marked joining, in the order they came
  ChainPoses poses_;                     // the nodes' poses, read in registration order
};

}  // namespace plk
