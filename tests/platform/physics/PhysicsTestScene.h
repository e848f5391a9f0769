/*
 * Gives physics tests a scene with a physics world, ways to put nodes with colliders or bodies in
 * it, and a way to run it for a number of frames. A component put on a node turns its contact
 * callbacks into strings in a list the test owns, and the test then counts exact entries in that
 * list.
 */
#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace plk::test {

// A scene with a physics world and helpers to place colliders and bodies.
struct PhysicsTestScene {
  Scene scene;
  // Must stay declared after scene: members are initialised in declaration order, and this
  // initialiser already calls into scene. The scene takes the unique_ptr, so this is only a
  // reference to the system.
  PhysicsWorld& world = scene.AddSystem(std::make_unique<PhysicsWorld>(scene));

  // The position goes through SetPosition even when a parent is given, so it is not an offset from
  // that parent; a test that wants one calls SetLocalPosition afterwards.
  SceneNode* Node(const std::string& name, const glm::vec3& position, int layer = 0,
                  SceneNode* parent = nullptr) {
    SceneNode* n = scene.CreateNode(name, parent);
    n->SetPosition(position);
    n->SetLayer(layer);
    return n;
  }
  // A box collider without a body: kinematic, following its node.
  SceneNode* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                 int layer = 0) {
    SceneNode* n = Node(name, position, layer);
    n->AddComponent<BoxCollider>(size);
    return n;
  }
  SceneNode* Ball(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                  int layer = 0) {
    SceneNode* n = Node(name, position, layer);
    n->AddComponent<SphereCollider>(radius);
    n->AddComponent<Body>();
    return n;
  }
  void Run(int frames) {
    // Passes one fixed step as the frame time, so n frames cover n * kFixedStep seconds.
    for (int i = 0; i < frames; ++i) scene.RunFrame(Scene::kFixedStep);
  }
};

// Logs every contact and trigger hook of its node as "name:Hook:other".
struct ContactLog : Component {
  // Borrowed from the test and written on each callback, so the vector must outlive the component.
  std::vector<std::string>* log;
  std::string name;
  ContactPoint lastPoint;
  ContactLog(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void Rec(const char* hook, const Contact& c) {
    log->push_back(name + ":" + hook + ":" + (c.node ? std::string(c.node->Name()) : "null"));
    // Contacts without points leave the last known point in place.
    if (!c.points.empty()) lastPoint = c.points[0];
  }
  void ContactBegin(const Contact& c) override { Rec("Begin", c); }
  void ContactStay(const Contact& c) override { Rec("Stay", c); }
  void ContactEnd(const Contact& c) override { Rec("End", c); }
  void TriggerEnter(const Contact& c) override { Rec("TriggerEnter", c); }
  void TriggerStay(const Contact& c) override { Rec("TriggerStay", c); }
};

// Counts whole-string matches, so "ball:Begin:gate" does not count "ball:Stay:gate".
inline int Count(const std::vector<std::string>& log, const std::string& entry) {
  int n = 0;
  for (const auto& s : log) n += s == entry;
  return n;
}

}  // namespace plk::test
