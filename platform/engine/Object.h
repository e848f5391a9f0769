#pragma once
#include <cstddef>
#include <cstdint>

namespace plk {

// An id that outlives its object: an index into the object table and the generation of that slot.
// Zero is null. Handles (Handle.h) are built on it.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class Object;

// One entry of the object table: the object in it and the generation of ids that reach it.
struct ObjectSlot {
  Object* object = nullptr;  // null while the slot is free
  uint32_t generation = 1;   // moves on when its object is destroyed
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

  // Nodes and components live in the scene's memory (SceneMemory.h), reused from load to load.
  static void* operator new(size_t size);
  static void operator delete(void* p);

  // The live object behind an id, or null once it was destroyed. Handles read it all the time,
  // so it is inline and reads plain pointers that need no guard of a function's static.
  static Object* Lookup(ObjectId id) {
    if (id.index >= slotCount_) return nullptr;
    const ObjectSlot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  // Number of live objects; tests and the leak checks of the bot read it.
  static uint32_t LiveCount();

 private:
  ObjectId id_;

  static inline const ObjectSlot* slots_ = nullptr;  // the table's storage; slot 0 stays empty
  static inline uint32_t slotCount_ = 0;             // its length
};

}  // namespace plk
