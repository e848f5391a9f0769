#pragma once
#include <cstdint>

namespace plk {

// An id that outlives its object: an index into the object table and the generation of that slot.
// Zero is null. Handles (Handle.h) are built on it.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

// Base of everything a handle can point at (scene nodes and components). Registers itself in a
// process-wide slot table on construction; the slot's generation moves on at destruction, so every
// handle to it reads absent from then on. Main thread only, like the rest of the engine.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  // The live object behind an id, or null once it was destroyed.
  static Object* Lookup(ObjectId id);
  // Number of live objects; tests and the leak checks of the bot read it.
  static uint32_t LiveCount();

 private:
  ObjectId id_;
};

}  // namespace plk
