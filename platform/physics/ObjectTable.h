#pragma once
// The world's Bullet objects, one per collider without a Body or per Body, in registration order:
// creating them from their collider and body, and keeping them and their nodes in step around
// each Bullet step. Poses go both ways here so that the rules of who moves whom (code moves
// kinematic things and teleports dynamic ones, the solver moves the awake dynamic bodies) stay
// in one file.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsObject.h"

namespace plk {

class SceneNode;

class ObjectTable {
 public:
  explicit ObjectTable(btDiscreteDynamicsWorld& world);
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  // A new object on `node`, last in registration order; Build puts it in the world.
  PhysicsObject& Create(SceneNode& node);
  void Delete(PhysicsObject& obj);
  // Takes the object out of the world and the table, Bullet object and shape kept, for its
  // collider to hold while it is disabled.
  std::unique_ptr<PhysicsObject> Park(PhysicsObject& obj);
  // A parked object back in the table, last in registration order; Build puts it in the world.
  PhysicsObject& Readmit(std::unique_ptr<PhysicsObject> obj);
  // (Re)creates the Bullet object from the collider and body it stands for, keeping a body's
  // velocities. A shape still true to its collider, scale and body is kept, and the rigid body is
  // remade in its own memory, so re-enabling a collider builds no trees and allocates nothing.
  void Build(PhysicsObject& obj);
  // The object's Body joined or left: only objects with a Body are written back to their nodes.
  void AddBody(PhysicsObject& obj);
  void RemoveBody(PhysicsObject& obj);
  const std::vector<PhysicsObject*>& Bodies() const { return bodies_; }
  // The object takes its node's pose again at the next step, moved or not.
  void Resync(PhysicsObject& obj);

  // Before the step: nodes moved by code since the last step carry their objects along.
  void SyncFromNodes();
  // After the step: awake dynamic bodies write their poses to their nodes.
  void SyncToNodes();

 private:
  // The node transform stamp each object was last synced with (0 forces a sync), packed apart
  // from the objects so that the per-step scan for moved nodes reads little memory.
  struct Tracked {
    const SceneNode* node = nullptr;
    uint64_t stamp = 0;
    PhysicsObject* object = nullptr;
  };

  void Rescale(PhysicsObject& obj, const glm::vec3& scale);
  // Builds the object's shape for `scale` unless the one it has was built from the same.
  void Shape(PhysicsObject& obj, const glm::vec3& scale);

  btDiscreteDynamicsWorld& world_;
  btEmptyShape emptyShape_;                              // the shape of objects that touch nothing
  std::vector<std::unique_ptr<PhysicsObject>> objects_;  // registration order
  std::vector<Tracked> tracked_;                         // the same order
  std::vector<PhysicsObject*> bodies_;                   // those of them with a Body
};

}  // namespace plk
